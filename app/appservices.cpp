#include "app/appservices.h"

#include <QFileDialog>

#include "app/mainframe.h"
#include "core/transactionengine.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/launcher.h"
#include "platform/profile.h"
#include "platform/sockets.h"
#include "toolkit/helpviewer.h"
#include "toolkit/messageboxes.h"
#include "toolkit/qtclipboardtext.h"

struct AppServices::Private {
    HelpViewer *help = nullptr;
    std::unique_ptr<PrivateProfile> settings;
    std::unique_ptr<AsyncSockets> sockets;
    std::unique_ptr<CTransactionEngine> engine;
    QtClipboardText clipboard;
    SystemClock clock;
    SystemLauncher launcher;
    CMainFrame *frame = nullptr;
};

AppServices::AppServices(const QString &settingsPath, HelpViewer *help) : d(std::make_unique<Private>())
{
    d->help = help;
    d->settings = std::make_unique<PrivateProfile>(settingsPath);
    d->sockets = std::make_unique<AsyncSockets>(nullptr, std::make_unique<SystemResolver>());
    d->engine = std::make_unique<CTransactionEngine>(*this);
    d->sockets->setSink(d->engine.get());
}

AppServices::~AppServices()
{
    // The engine's shut-down still talks to the sockets layer.
    d->engine.reset();
    d->sockets.reset();
}

void AppServices::attachMainFrame(CMainFrame *frame)
{
    d->frame = frame;
}

PrivateProfile &AppServices::settings() { return *d->settings; }

int AppServices::messageBox(const QString &text, MsgIcon icon, MsgButtons buttons, int helpContext)
{
    return showMessage(d->frame, text, icon, buttons, helpContext, d->help);
}

void AppServices::showHelp(int helpContext)
{
    if (d->help)
        d->help->showTopic(helpContext);
}

void AppServices::statusText(CDocument *, const QString &text)
{
    // Child windows get their own status bars with the main window issue's
    // frames; until then every text goes to the main window.
    if (d->frame)
        d->frame->statusText(text);
}

ClipboardText &AppServices::clipboard() { return d->clipboard; }

QString AppServices::saveFileName(const FileDialogRequest &r)
{
    return QFileDialog::getSaveFileName(d->frame, r.title, r.initialDirectory + QLatin1Char('/') + r.initialName, r.filter);
}

QString AppServices::openFileName(const FileDialogRequest &r)
{
    return QFileDialog::getOpenFileName(d->frame, r.title, r.initialDirectory, r.filter);
}

Clock &AppServices::clock() { return d->clock; }
ProgramLauncher &AppServices::launcher() { return d->launcher; }
AsyncSockets &AppServices::sockets() { return *d->sockets; }
CTransactionEngine &AppServices::transactions() { return *d->engine; }
void AppServices::closeDocument(CDocument *) {}

// The application and the main window take these over as their parts are
// built; until then they open and find nothing.
CTarnwickDoc *AppServices::openItem(CBookmark &, int, int, const UploadRecord &) { return nullptr; }
void AppServices::addWindow(const QByteArray &, CTarnwickDoc *) {}
void AppServices::removeWindow(const QByteArray &, CTarnwickDoc *) {}
CTarnwickDoc *AppServices::findWindow(const QByteArray &) const { return nullptr; }
bool AppServices::activateWindow(const QByteArray &) { return false; }
void AppServices::runHomeServerDialog() {}
void AppServices::runFetchDialog(const CBookmark *) {}
void AppServices::showItemInformation(const CBookmark &, bool) {}
void AppServices::addBookmark(const CBookmark &) {}
