#include "app/appservices.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <vector>

#include "app/fetchitemdialog.h"
#include "app/mainframe.h"
#include "bookmarks/model/bookmarkstore.h"
#include "core/tarnwickdoc.h"
#include "app/tarnwickapp.h"
#include "core/document.h"
#include "toolkit/busycursor.h"
#include "toolkit/childframe.h"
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
    SystemClock systemClock;
    Clock *clock = &systemClock;
    SystemLauncher launcher;
    CMainFrame *frame = nullptr;
    CTarnwickApp *app = nullptr;
    std::vector<std::unique_ptr<BusyCursor>> busy;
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

void AppServices::attachApplication(CTarnwickApp *app) { d->app = app; }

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

void AppServices::statusText(CDocument *doc, const QString &text)
{
    if (!d->frame)
        return;
    // A frame without a status bar of its own passes the text on to the
    // main window's.
    if (ChildFrameBase *frame = d->frame->frameOf(doc))
        frame->statusText(text);
    else
        d->frame->statusText(text);
}

ClipboardText &AppServices::clipboard() { return d->clipboard; }

QString AppServices::saveFileName(const FileDialogRequest &r)
{
    return QFileDialog::getSaveFileName(d->frame, r.title, r.initialDirectory + QLatin1Char('/') + r.initialName, r.filter);
}

namespace {
// While the first filter is chosen only what the user may run is listed, with
// the folders that lead to it; a name pattern cannot say that on Linux.
class ExecutableFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setExecutablesOnly(bool on)
    {
        m_executablesOnly = on;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!m_executablesOnly || !files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || info.isExecutable();
    }

private:
    bool m_executablesOnly = true;
};

QString openExecutableFileName(QWidget *parent, const FileDialogRequest &r)
{
    QFileDialog dialog(parent, r.title, r.initialDirectory, r.filter);
    // A proxy model takes Qt's own dialog; the desktop's would ignore it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto *filter = new ExecutableFilter(&dialog);
    dialog.setProxyModel(filter);
    const QString first = dialog.nameFilters().value(0);
    QObject::connect(&dialog, &QFileDialog::filterSelected, filter,
                     [filter, first](const QString &chosen) { filter->setExecutablesOnly(chosen == first); });
    if (!r.initialName.isEmpty())
        dialog.selectFile(r.initialName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}
} // namespace

QString AppServices::openFileName(const FileDialogRequest &r)
{
    if (r.executablesInFirstFilter)
        return openExecutableFileName(d->frame, r);
    return QFileDialog::getOpenFileName(d->frame, r.title, r.initialDirectory, r.filter);
}

void AppServices::setClock(Clock *clock) { d->clock = clock ? clock : &d->systemClock; }

Clock &AppServices::clock() { return *d->clock; }
ProgramLauncher &AppServices::launcher() { return d->launcher; }
AsyncSockets &AppServices::sockets() { return *d->sockets; }
CTransactionEngine &AppServices::transactions() { return *d->engine; }

void AppServices::closeDocument(CDocument *doc)
{
    if (d->frame)
        d->frame->closeDocumentLater(doc);
}

CTarnwickDoc *AppServices::openItem(CBookmark &item, int kind, int homeIndex, const UploadRecord &upload)
{
    return d->app ? d->app->openItem(item, kind, homeIndex, upload) : nullptr;
}

void AppServices::addWindow(const QByteArray &url, CTarnwickDoc *doc)
{
    if (d->frame)
        d->frame->addWindow(url, doc);
}

void AppServices::removeWindow(const QByteArray &url, CTarnwickDoc *doc)
{
    if (d->frame)
        d->frame->removeWindow(url, doc);
}

CTarnwickDoc *AppServices::findWindow(const QByteArray &url) const
{
    return d->frame ? d->frame->findWindow(url) : nullptr;
}

bool AppServices::activateWindow(const QByteArray &url) { return d->frame && d->frame->activateWindow(url); }

void AppServices::runHomeServerDialog()
{
    if (d->app)
        d->app->runHomeServerDialog();
}

// The fetch dialog, the item information dialog and the bookmark store
// come with their own parts.
void AppServices::runFetchDialog(const CBookmark *prefill) { CFetchItemDialog::run(*this, prefill, d->frame); }
void AppServices::showItemInformation(const CBookmark &, bool) {}
void AppServices::addBookmark(const CBookmark &item)
{
    if (d->frame)
        d->frame->bookmarkStore().addBookmark(item, d->frame->activeDocument());
}

void AppServices::beginBusy()
{
    d->busy.push_back(std::make_unique<BusyCursor>());
}

void AppServices::endBusy()
{
    if (!d->busy.empty())
        d->busy.pop_back();
}

CDownloadedFiles *AppServices::downloadedFiles() { return d->app ? d->app->downloadedFiles() : nullptr; }
