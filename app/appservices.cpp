#include "app/appservices.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStatusBar>

#include "app/mainframe.h"
#include "core/transactionengine.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/launcher.h"
#include "platform/profile.h"
#include "platform/sockets.h"

struct AppServices::Private {
    QString helpPath;
    std::unique_ptr<PrivateProfile> settings;
    std::unique_ptr<AsyncSockets> sockets;
    std::unique_ptr<CTransactionEngine> engine;
    MemoryClipboard clipboard;
    SystemClock clock;
    SystemLauncher launcher;
    CMainFrame *frame = nullptr;
};

AppServices::AppServices(const QString &settingsPath, const QString &helpPath) : d(std::make_unique<Private>())
{
    d->helpPath = helpPath;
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

int AppServices::messageBox(const QString &text, MsgIcon icon, MsgButtons buttons, int)
{
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    switch (icon) {
    case MsgIcon::None: break;
    case MsgIcon::Information: qicon = QMessageBox::Information; break;
    case MsgIcon::Exclamation: qicon = QMessageBox::Warning; break;
    case MsgIcon::Question: qicon = QMessageBox::Question; break;
    case MsgIcon::Stop: qicon = QMessageBox::Critical; break;
    }
    QMessageBox box(qicon, QStringLiteral("Tarnwick"), text, QMessageBox::Ok, d->frame);
    if (buttons == MsgButtons::OkCancel)
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    const int r = box.exec();
    return r == QMessageBox::Cancel ? MsgAnswer::Cancel : MsgAnswer::Ok;
}

void AppServices::showHelp(int) {}

void AppServices::statusText(CDocument *, const QString &text)
{
    if (d->frame)
        d->frame->statusBar()->showMessage(text);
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
