#pragma once
// A Services for tests: every prompt is recorded and answered from a
// script, launched commands are recorded instead of run, names resolve only
// from a table, and the settings file lives in a temporary directory.
#include <QHash>
#include <QList>
#include <QQueue>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "core/services.h"
#include "core/transactionengine.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/launcher.h"
#include "platform/profile.h"
#include "platform/resolver.h"
#include "platform/sockets.h"

struct RecordedPrompt {
    QString text;
    MsgIcon icon;
    MsgButtons buttons;
    int helpContext;
};

class RecordingLauncher : public ProgramLauncher {
public:
    int launch(const QStringList &argv) override { launched.append(argv); return result; }
    QStringList associatedCommand(const QString &filePath) override { return associations.value(filePath); }
    QList<QStringList> launched;
    QHash<QString, QStringList> associations;   // path -> the desktop's command for it
    int result = LaunchResult::Success;
};

class TestServices : public Services {
public:
    // The socket events go to the transaction engine, or to sink when given.
    explicit TestServices(SocketEventSink *sink = nullptr);
    ~TestServices() override;

    PrivateProfile &settings() override { return *m_settings; }
    int messageBox(const QString &text, MsgIcon icon, MsgButtons buttons, int helpContext) override;
    void showHelp(int helpContext) override { helpShown.append(helpContext); }
    void statusText(CDocument *doc, const QString &text) override;
    ClipboardText &clipboard() override { return memoryClipboard; }
    QString saveFileName(const FileDialogRequest &request) override;
    QString openFileName(const FileDialogRequest &request) override;
    Clock &clock() override { return manualClock; }
    ProgramLauncher &launcher() override { return recordingLauncher; }
    AsyncSockets &sockets() override { return *m_sockets; }
    CTransactionEngine &transactions() override { return *m_engine; }
    void closeDocument(CDocument *doc) override { closedDocuments.append(doc); }
    CTarnwickDoc *openItem(CBookmark &item, int kind, int homeIndex, const UploadRecord &upload) override;
    void addWindow(const QByteArray &url, CTarnwickDoc *doc) override { windows.insert(url, doc); }
    void removeWindow(const QByteArray &url, CTarnwickDoc *doc) override;
    CTarnwickDoc *findWindow(const QByteArray &url) const override { return windows.value(url); }
    bool activateWindow(const QByteArray &url) override;
    void runHomeServerDialog() override { ++homeServerDialogs; }
    void runFetchDialog(const CBookmark *prefill) override;
    void showItemInformation(const CBookmark &item, bool force) override;
    void addBookmark(const CBookmark &item) override;

    // The resolver the sockets use: "localhost" maps to 127.0.0.1 and ::1.
    TableResolver &resolver() { return *m_resolver; }
    QString settingsPath() const;
    QString tempDir() const { return m_dir.path(); }
    void setSink(SocketEventSink *sink);

    // Answers for the next message boxes, in order; when empty, the first
    // button's answer (OK, Yes, Abort, Retry) is given.
    QQueue<int> answers;
    QList<RecordedPrompt> prompts;
    QList<int> helpShown;
    QList<QPair<CDocument *, QString>> statusTexts;
    QList<CDocument *> closedDocuments;
    QQueue<QString> fileNames;          // answers for the file dialogs
    QList<FileDialogRequest> fileRequests;
    MemoryClipboard memoryClipboard;
    ManualClock manualClock;
    RecordingLauncher recordingLauncher;

    struct OpenCall {
        QByteArray url;
        QByteArray selector;
        int kind;
        int homeIndex;
    };
    QList<OpenCall> openCalls;
    // When set, openItem hands the item to it (a test's own document kinds).
    std::function<CTarnwickDoc *(CBookmark &item, int kind, int homeIndex, const UploadRecord &upload)> opener;
    QHash<QByteArray, CTarnwickDoc *> windows;
    QList<QByteArray> activated;
    int homeServerDialogs = 0;
    QList<QByteArray> fetchDialogs;       // URL of the prefill, "" for an empty dialog
    QList<QByteArray> informationShown;   // URLs
    QList<QByteArray> bookmarksAdded;     // URLs

    // Status texts that went to one document (null: the main window).
    QStringList statusFor(CDocument *doc) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<PrivateProfile> m_settings;
    TableResolver *m_resolver = nullptr;
    std::unique_ptr<AsyncSockets> m_sockets;
    std::unique_ptr<CTransactionEngine> m_engine;
};
