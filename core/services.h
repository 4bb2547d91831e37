#pragma once
// The one way documents, engines and dialogs reach the rest of the program.
// The application provides the real implementation; tests provide one that
// records and scripts everything.
#include <QByteArray>
#include <QString>
#include <QStringList>

class AsyncSockets;
class CertificateJudge;
class CDocument;
class ClipboardText;
class Clock;
class PrivateProfile;
class ProgramLauncher;
class Resolver;
class CTransactionEngine;
class CBookmark;
class CTarnwickDoc;
class CDownloadedFiles;
struct CViewInfo;

// Message-box icons, buttons and answers, numbered as the classic dialogs
// number them so that scripted answers read naturally in tests.
enum class MsgIcon { None, Information, Exclamation, Question, Stop };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
namespace MsgAnswer {
enum : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
}

struct FileDialogRequest {
    QString title;
    QString filter;          // "Text files (*.txt);;All files (*)"
    QString defaultSuffix;
    QString initialName;
    QString initialDirectory;
    int helpContext = 0;
    bool confirmOverwrite = true;
    // The first filter shows only files the user may run (a name pattern
    // cannot say that on Linux).
    bool executablesInFirstFilter = false;
};

// How a window was opened: plainly, as a home server (which may fail over
// to the other one), or with a file to upload after the request.
namespace OpenKind {
enum : int { Plain = 0, HomeServer = 1, Upload = 5 };
}

// The file an ask form sends after its request; the transaction takes over
// the descriptor.
struct UploadRecord {
    int file = -1;
    quint32 size = 0;
    bool terminate = true;
};

class Services {
public:
    virtual ~Services() = default;

    // The settings file.
    virtual PrivateProfile &settings() = 0;

    // A modal message; returns one of MsgAnswer.
    virtual int messageBox(const QString &text, MsgIcon icon = MsgIcon::Exclamation,
                           MsgButtons buttons = MsgButtons::Ok, int helpContext = 0) = 0;
    virtual void showHelp(int helpContext) = 0;

    // Status lines: the document's own (its frame's), or the main window's
    // when doc is null or its frame has none.
    virtual void statusText(CDocument *doc, const QString &text) = 0;

    virtual ClipboardText &clipboard() = 0;
    virtual QString saveFileName(const FileDialogRequest &request) = 0;   // "" on cancel
    virtual QString openFileName(const FileDialogRequest &request) = 0;   // "" on cancel

    virtual Clock &clock() = 0;
    virtual ProgramLauncher &launcher() = 0;
    virtual AsyncSockets &sockets() = 0;
    // Decides about a server certificate the system's checks refused; none
    // (the default) trusts only what the system trusts.
    virtual CertificateJudge *certificateJudge() { return nullptr; }
    // Every transfer of the program.
    virtual CTransactionEngine &transactions() = 0;

    // Closes the document and its window (at once or at the next event-loop pass).
    virtual void closeDocument(CDocument *doc) = 0;

    // Opens an item in a window of its kind; the one way any part of the
    // program does. May rewrite item's selector (the Gopher+ suffixes).
    // Returns the new document, or null when nothing opened.
    virtual CTarnwickDoc *openItem(CBookmark &item, int kind = OpenKind::Plain, int homeIndex = 0,
                                   const UploadRecord &upload = {}) = 0;
    // Whether the last openItem() opened nothing because the user
    // cancelled a choice it asked for (the view to fetch).
    virtual bool lastOpenCancelled() const { return false; }

    // The window table: URL of each open network window -> its document.
    virtual void addWindow(const QByteArray &url, CTarnwickDoc *doc) = 0;
    virtual void removeWindow(const QByteArray &url, CTarnwickDoc *doc) = 0;
    virtual CTarnwickDoc *findWindow(const QByteArray &url) const = 0;
    // Makes that window the active one (restoring it when minimized); false
    // when no window has the URL.
    virtual bool activateWindow(const QByteArray &url) = 0;

    // The Home Gopher Server(s) dialog.
    virtual void runHomeServerDialog() = 0;
    // The fetch dialog, empty or prefilled with an item.
    virtual void runFetchDialog(const CBookmark *prefill) = 0;
    // The item information dialog; when force is false it is only updated
    // if it is already shown.
    virtual void showItemInformation(const CBookmark &item, bool force) = 0;
    // Adds the item to the bookmark store's default category.
    virtual void addBookmark(const CBookmark &item) = 0;

    // The files downloaded in this run; null where none are kept (dump mode).
    virtual CDownloadedFiles *downloadedFiles() { return nullptr; }

    // A long step on the UI thread is under way (the wait cursor). Calls
    // nest; without a desktop this does nothing.
    virtual void beginBusy() {}
    virtual void endBusy() {}

    // The configured Gopher+ views, read from their file on first use. The
    // record of a view (any letter case), null when it is not configured;
    // every record, in no particular order; and the note that a record was
    // changed in place, so that the file is written when the program ends.
    virtual CViewInfo *findView(const QByteArray &name) { Q_UNUSED(name); return nullptr; }
    virtual QList<CViewInfo *> configuredViews() { return {}; }
    virtual void markViewsChanged() {}
};

// beginBusy() for as long as the guard lives.
class BusyGuard {
public:
    explicit BusyGuard(Services &services) : m_services(services) { m_services.beginBusy(); }
    ~BusyGuard() { m_services.endBusy(); }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    Services &m_services;
};
