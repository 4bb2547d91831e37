#pragma once
// The real Services: the desktop's dialogs, clipboard, clock and launcher,
// the settings file and the sockets layer.
#include <memory>

#include "core/services.h"

class CMainFrame;
class HelpViewer;

class AppServices : public Services {
public:
    AppServices(const QString &settingsPath, HelpViewer *help);
    ~AppServices() override;

    // The main window receives the socket events and parents the dialogs.
    void attachMainFrame(CMainFrame *frame);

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
    CTransactionEngine &transactions() override;
    void closeDocument(CDocument *doc) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
