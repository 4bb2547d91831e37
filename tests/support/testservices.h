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
    void closeDocument(CDocument *doc) override;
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
    // Another settings file from now on, such as one a second copy of the
    // program shares.
    void useSettingsFile(const QString &path);
    QString tempDir() const { return m_dir.path(); }
    void setSink(SocketEventSink *sink);

    // Answers for the next message boxes, in order; when empty, the first
    // button's answer (OK, Yes, Abort, Retry) is given.
    QQueue<int> answers;
    QList<RecordedPrompt> prompts;

    // While a message box is "open": whilePrompt runs first (what a user or
    // a queued event could do meanwhile: close a window, cancel, fetch),
    // then a nested event loop turns for promptLoopMs or until promptLoopUntil
    // holds (5 s at most), as a modal box's own loop would, so socket events
    // and queued closes are delivered inside the step that asked. Both may run again
    // for a prompt shown from inside that loop; promptDepth says how deep.
    std::function<void(const RecordedPrompt &)> whilePrompt;
    int promptLoopMs = 0;
    std::function<bool()> promptLoopUntil;
    int promptDepth = 0;
    int maxPromptDepth = 0;
    QList<int> helpShown;
    QList<QPair<CDocument *, QString>> statusTexts;
    QList<CDocument *> closedDocuments;
    // Runs after a close request is recorded (a test that owns its
    // documents closes them the way the main window does).
    std::function<void(CDocument *)> onCloseDocument;
    // The file dialogs: each entry is what the user leaves in the file name
    // field on pressing OK, "" presses Cancel, and an empty queue cancels.
    // As in the real dialog, a name is taken in the request's directory
    // (the current one when that is empty), a directory is opened and the
    // next entry taken there, the default suffix is added to a name without
    // one, and the dialog's own questions are prompts answered from
    // `answers`: replacing an existing file (No: the next entry), a missing
    // file to open (the next entry).
    QQueue<QString> fileNames;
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

    // A nested event loop for at most ms, left early once until holds.
    static void runNestedLoop(int ms, const std::function<bool()> &until = {});

private:
    QString fileDialog(const FileDialogRequest &request, bool save);

    QTemporaryDir m_dir;
    QString m_settingsPath;
    std::unique_ptr<PrivateProfile> m_settings;
    TableResolver *m_resolver = nullptr;
    std::unique_ptr<AsyncSockets> m_sockets;
    std::unique_ptr<CTransactionEngine> m_engine;
};

// The texts of the prompts recorded so far, in order.
inline QStringList promptTexts(const TestServices &s)
{
    QStringList texts;
    for (const RecordedPrompt &p : s.prompts)
        texts.append(p.text);
    return texts;
}
