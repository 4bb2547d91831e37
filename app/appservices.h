#pragma once
// The real Services: the desktop's dialogs, clipboard, clock and launcher,
// the settings file and the sockets layer.
#include <memory>

#include "core/services.h"

class CMainFrame;
class CTarnwickApp;
class HelpViewer;

class AppServices : public Services {
public:
    AppServices(const QString &settingsPath, HelpViewer *help);
    ~AppServices() override;

    // The main window receives the socket events and parents the dialogs.
    void attachMainFrame(CMainFrame *frame);
    // Open-item and the dialogs the application runs.
    void attachApplication(CTarnwickApp *app);
    // A clock that tests move by hand; null goes back to the system's.
    void setClock(Clock *clock);
    // A launcher that tests read back; null goes back to the system's.
    void setLauncher(ProgramLauncher *launcher);

    PrivateProfile &settings() override;
    int messageBox(const QString &text, MsgIcon icon, MsgButtons buttons, int helpContext) override;
    void showHelp(int helpContext) override;
    void statusText(CDocument *doc, const QString &text) override;
    ClipboardText &clipboard() override;
    QString saveFileName(const FileDialogRequest &request) override;
    QString openFileName(const FileDialogRequest &request) override;
    Clock &clock() override;
    ProgramLauncher &launcher() override;
    AsyncSockets &sockets() override;
    CertificateJudge *certificateJudge() override;
    CTransactionEngine &transactions() override;
    void closeDocument(CDocument *doc) override;
    CTarnwickDoc *openItem(CBookmark &item, int kind, int homeIndex, const UploadRecord &upload) override;
    bool lastOpenCancelled() const override;
    void addWindow(const QByteArray &url, CTarnwickDoc *doc) override;
    void removeWindow(const QByteArray &url, CTarnwickDoc *doc) override;
    CTarnwickDoc *findWindow(const QByteArray &url) const override;
    bool activateWindow(const QByteArray &url) override;
    void runHomeServerDialog() override;
    void runFetchDialog(const CBookmark *prefill) override;
    void showItemInformation(const CBookmark &item, bool force) override;
    void addBookmark(const CBookmark &item) override;
    CDownloadedFiles *downloadedFiles() override;
    void beginBusy() override;
    void endBusy() override;
    CViewInfo *findView(const QByteArray &name) override;
    QList<CViewInfo *> configuredViews() override;
    void markViewsChanged() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
