#include "app/appservices.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSet>
#include <QTimer>
#include <QFileSystemModel>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <vector>

#include "app/fetchitemdialog.h"
#include "app/mainframe.h"
#include "bookmarks/model/bookmarkstore.h"
#include "core/tarnwickdoc.h"
#include "app/tarnwickapp.h"
#include "core/document.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/text.h"
#include "toolkit/busycursor.h"
#include "toolkit/childframe.h"
#include "core/transactionengine.h"
#include "gopherplus/model/viewregistry.h"
#include "gopherplus/view/iteminfodialog.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/launcher.h"
#include "platform/profile.h"
#include "platform/sockets.h"
#include "platform/tlsstream.h"
#include "platform/truststore.h"
#include "toolkit/helpviewer.h"
#include "toolkit/messageboxes.h"
#include "toolkit/qtclipboardtext.h"

namespace {

// Asks the user about a certificate the system's checks refused. The
// question waits for the event loop, never inside the socket's event, so
// the engine is between steps while the dialog runs.
class WindowCertificateJudge : public CertificateJudge {
    Q_DECLARE_TR_FUNCTIONS(WindowCertificateJudge)

public:
    WindowCertificateJudge(const QString &trustFile, std::function<QWidget *()> parent)
        : m_store(trustFile), m_parent(std::move(parent))
    {
    }

    bool trust(const PeerCertificate &c) override
    {
        return m_store.check(c.host, c.port, c.fingerprint) == TrustStore::Match::Trusted
               || m_once.contains(onceKey(c));
    }

    void judge(const PeerCertificate &c, Answer answer) override
    {
        QTimer::singleShot(0, &m_context, [this, c, answer] { answer(ask(c)); });
    }

private:
    static QByteArray onceKey(const PeerCertificate &c)
    {
        return c.host.toLower() + ' ' + QByteArray::number(c.port) + ' ' + c.fingerprint;
    }

    Verdict ask(const PeerCertificate &c)
    {
        const QString where = QString::fromUtf8(CBookmark::hostPortTitle(c.host, c.port));
        QByteArray stored;
        switch (m_store.check(c.host, c.port, c.fingerprint, &stored)) {
        case TrustStore::Match::Trusted:
            return Verdict::Trust;
        case TrustStore::Match::Changed:
            QMessageBox::warning(m_parent(), tr("Certificate Changed"),
                                 tr("The certificate of %1 has changed.\n\nIt was %2\nIt is now %3\n\n"
                                    "Refused until the old one is removed from the trusted certificates.")
                                     .arg(where, QString::fromLatin1(stored), QString::fromLatin1(c.fingerprint)));
            return Verdict::Cancel;
        case TrustStore::Match::Unknown:
            break;
        }
        if (m_once.contains(onceKey(c)))
            return Verdict::Trust;
        QMessageBox box(QMessageBox::Warning, tr("Untrusted Certificate"),
                        tr("The certificate of %1 is not trusted (%2).\n\nHost: %3\nPort: %4\n"
                           "Fingerprint: %5\n\nTrust this certificate?")
                            .arg(where, c.problem, QString::fromUtf8(c.host), QString::number(c.port),
                                 QString::fromLatin1(c.fingerprint)),
                        QMessageBox::NoButton, m_parent());
        box.setObjectName(QStringLiteral("certificateQuestion"));
        QPushButton *once = box.addButton(tr("Trust &Once"), QMessageBox::AcceptRole);
        once->setObjectName(QStringLiteral("trustOnce"));
        QPushButton *always = box.addButton(tr("Trust &Always"), QMessageBox::AcceptRole);
        always->setObjectName(QStringLiteral("trustAlways"));
        QPushButton *cancel = box.addButton(QMessageBox::Cancel);
        cancel->setObjectName(QStringLiteral("cancel"));
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == always) {
            if (QString error; !m_store.add({c.host, c.port, c.fingerprint}, &error)) {
                QMessageBox::warning(m_parent(), tr("Untrusted Certificate"),
                                     tr("The certificate is trusted for this run only:\n%1").arg(error));
                m_once.insert(onceKey(c));
            }
            return Verdict::Trust;
        }
        if (box.clickedButton() == once) {
            m_once.insert(onceKey(c));
            return Verdict::Trust;
        }
        return Verdict::Cancel;
    }

    TrustStore m_store;
    std::function<QWidget *()> m_parent;
    QSet<QByteArray> m_once;
    // Drops questions still queued when the services go.
    QObject m_context;
};

} // namespace

struct AppServices::Private {
    HelpViewer *help = nullptr;
    std::unique_ptr<PrivateProfile> settings;
    std::unique_ptr<AsyncSockets> sockets;
    std::unique_ptr<CTransactionEngine> engine;
    QtClipboardText clipboard;
    SystemClock systemClock;
    Clock *clock = &systemClock;
    SystemLauncher systemLauncher;
    ProgramLauncher *launcher = &systemLauncher;
    CMainFrame *frame = nullptr;
    CTarnwickApp *app = nullptr;
    std::vector<std::unique_ptr<BusyCursor>> busy;
    // While it is shown; it deletes itself when closed.
    QPointer<CItemInfoDialog> itemInfo;
    std::unique_ptr<WindowCertificateJudge> judge;
};

AppServices::AppServices(const QString &settingsPath, HelpViewer *help) : d(std::make_unique<Private>())
{
    d->help = help;
    d->settings = std::make_unique<PrivateProfile>(settingsPath);
    reportSettingsWriteFailures(*this);
    d->sockets = std::make_unique<AsyncSockets>(nullptr, std::make_unique<SystemResolver>());
    d->judge = std::make_unique<WindowCertificateJudge>(
        QFileInfo(settingsPath).absolutePath() + QStringLiteral("/trusted-certificates"),
        [this]() -> QWidget * { return d->frame; });
    d->engine = std::make_unique<CTransactionEngine>(*this);
    d->sockets->setSink(d->engine.get());
    // The terminal the user set up for telnet is the one they have.
    d->systemLauncher.setTerminalCommand([this] {
        return displayText(SettingsAccess(settings()).readText(Sect::Telnet, Key::CurrentTelnet, Default::Telnet));
    });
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

// Qt's own widget dialog rather than the desktop's: a native dialog has no
// room for the Help button, knows nothing of the help context and ignores a
// proxy model.
QString runFileDialog(QWidget *parent, HelpViewer *help, const FileDialogRequest &r, QFileDialog::AcceptMode mode)
{
    // An empty directory means the current one, not the last one visited.
    const QString directory = r.initialDirectory.isEmpty() ? QDir::currentPath() : r.initialDirectory;
    QFileDialog dialog(parent, r.title, directory, r.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(r.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
    if (r.executablesInFirstFilter) {
        auto *filter = new ExecutableFilter(&dialog);
        dialog.setProxyModel(filter);
        const QString first = dialog.nameFilters().value(0);
        QObject::connect(&dialog, &QFileDialog::filterSelected, filter,
                         [filter, first](const QString &chosen) { filter->setExecutablesOnly(chosen == first); });
    }
    if (!r.initialName.isEmpty())
        dialog.selectFile(r.initialName);
    if (r.helpContext != 0) {
        dialog.setProperty("helpContext", r.helpContext);   // F1 finds it there
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        if (help && buttons)
            bindHelpButton(buttons->addButton(QDialogButtonBox::Help), help, r.helpContext);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}
}

QString AppServices::saveFileName(const FileDialogRequest &r)
{
    return runFileDialog(d->frame, d->help, r, QFileDialog::AcceptSave);
}

QString AppServices::openFileName(const FileDialogRequest &r)
{
    return runFileDialog(d->frame, d->help, r, QFileDialog::AcceptOpen);
}

void AppServices::setClock(Clock *clock) { d->clock = clock ? clock : &d->systemClock; }

Clock &AppServices::clock() { return *d->clock; }
void AppServices::setLauncher(ProgramLauncher *launcher) { d->launcher = launcher ? launcher : &d->systemLauncher; }
ProgramLauncher &AppServices::launcher() { return *d->launcher; }
AsyncSockets &AppServices::sockets() { return *d->sockets; }
CertificateJudge *AppServices::certificateJudge() { return d->judge.get(); }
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

bool AppServices::lastOpenCancelled() const { return d->app && d->app->lastOpenCancelled(); }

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

void AppServices::runFetchDialog(const CBookmark *prefill) { CFetchItemDialog::run(*this, prefill, d->frame); }

void AppServices::showItemInformation(const CBookmark &item, bool force)
{
    if (!d->itemInfo) {
        // Only the command opens it; activations and selections follow it
        // while it is shown.
        if (!force || !d->frame)
            return;
        d->itemInfo = new CItemInfoDialog(*this, d->frame);
        // Filled before it is shown, so that it opens at the size of its
        // text, placed by that size.
        d->itemInfo->showItem(item);
        d->itemInfo->show();
        return;
    }
    d->itemInfo->showItem(item);
}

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

CViewInfo *AppServices::findView(const QByteArray &name)
{
    return d->app && d->app->views() ? d->app->views()->find(name) : nullptr;
}

QList<CViewInfo *> AppServices::configuredViews()
{
    return d->app && d->app->views() ? d->app->views()->enumerate() : QList<CViewInfo *>();
}

void AppServices::markViewsChanged()
{
    if (d->app && d->app->views())
        d->app->views()->markChanged();
}
