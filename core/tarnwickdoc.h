#pragma once
// The base of every document that fetches an item from the network. It owns
// its item, starts and restarts its transfer (knowing the transaction only
// by id), passes the reply through its framing (headers, length, end line,
// close: ReplyFraming) to the document kind, handles server errors, cancellation and the home-server failover, and
// serves the item commands every network window shares.
#include <QByteArray>
#include <QByteArrayView>
#include <memory>

#include "core/bookmark.h"
#include "core/document.h"
#include "core/replyframing.h"
#include "core/services.h"
#include "core/textencoding.h"

class CMaxArray;

// The encoding of a window changed: what it shows must be drawn again (its
// bytes are the same).
struct EncodingChanged {};

class CTarnwickDoc : public CDocument {
public:
    explicit CTarnwickDoc(Services &services);
    ~CTarnwickDoc() override;

    // --- Hooks of the document kinds -----------------------------------
    // The item a transaction copies when it starts (a directory gives its
    // current line's item).
    virtual const CBookmark &GetItem() const { return m_item; }
    virtual void FindText(const QString &text, bool down, bool matchCase, bool wholeWord);
    virtual bool CanFind() const { return false; }
    // Start: copies the item, starts the transfer, sets title and URL.
    virtual bool OpenItem(const CBookmark &item);

    // --- Set by open-item before OpenItem -------------------------------
    void setOpenInfo(int kind, int homeIndex, const UploadRecord &upload = {});
    int openKind() const { return m_openKind; }

    // --- Called by the transaction engine -------------------------------
    // A chunk of the reply; true when the reply is complete.
    virtual bool receive(QByteArrayView chunk);
    virtual void finish();
    virtual void connectionFailure();
    virtual void cancelled();
    // The server reset the connection: the finish that follows ends a reply
    // that was cut off, unless the reply had already ended by itself.
    void connectionWasReset() { m_framing.noteReset(); }
    void statusText(const QString &text);
    // The protocol the connection of this window's reply speaks ("TLS 1.3"),
    // empty for plain text: the document keeps a name, not the stream.
    void setConnection(const QByteArray &protocol) { m_item.setConnection(protocol); }

    // --- State ----------------------------------------------------------
    const CBookmark &item() const { return m_item; }
    quint32 transactionId() const { return m_transactionId; }
    void setTransactionId(quint32 id) { m_transactionId = id; }
    bool isBusy() const;
    // 64 bits: a download of more than 4 GiB must not wrap the count.
    quint64 bytesReceived() const { return m_framing.received(); }
    int replyMode() const { return m_framing.mode(); }
    bool serverError() const { return m_framing.serverError(); }
    QString progressText() const { return m_framing.progressText(); }
    QByteArray url() const { return m_url; }
    // The transfer ended before its reply was whole: the connection was
    // reset, fewer bytes came than a length header announced, or the user
    // cancelled and kept what came. Known from the completion hook on. (A reply closed before its end line counts as
    // whole: servers end menus so.)
    bool transferCutOff() const { return m_cutOff; }
    // What the status line says about a cut-off transfer.
    QString cutOffText() const;

    // --- What is shown ------------------------------------------------------
    // How the server's bytes read as characters in this window: the one
    // chosen for its server when it opened, or by View > Encoding since.
    const TextEncoding &encoding() const { return m_encoding; }
    QString shownText(QByteArrayView bytes) const { return m_encoding.decode(bytes); }
    // Applies to this window at once and to the server's windows opened
    // from now on.
    void chooseEncoding(const TextEncoding &encoding);

    // --- Commands ---------------------------------------------------------
    bool onCommand(int id) override;
    bool onUpdateCommand(int id, CommandState &state) override;

protected:
    // What the document kind does with received bytes (it consumes what it
    // can from m_reply) and at the end of the reply (may be called twice
    // for one transfer: guard with m_completionHandled).
    virtual void ProcessData() {}
    virtual void TransferComplete() {}
    // A kind that keeps none of the bytes (a file being written) may take
    // each chunk once the header is settled, straight from the receive
    // buffer, instead of through m_reply.
    virtual bool TakesChunks() const { return false; }
    virtual void ProcessChunk(QByteArrayView chunk) { Q_UNUSED(chunk); }

    virtual void OnUpdateSave(CommandState &state) { state.enabled = false; }
    virtual void OnAddBookmark();
    virtual void OnUpdateAddBookmark(CommandState &state) { state.enabled = true; }
    virtual void OnUpdateCopy(CommandState &state) { state.enabled = false; }
    virtual void OnUpdateFetch(CommandState &state) { state.enabled = false; }
    virtual void OnReload();
    virtual void OnUpdateReload(CommandState &state) { state.enabled = false; }
    virtual void OnFetchItemAs();
    virtual void OnGetBookmarkRoot();
    virtual void OnInfoOnItem();
    virtual void OnBackTrack();
    virtual void OnUpdateBackTrack(CommandState &state);
    virtual void OnAddDirectoryBookmark() {}
    // Kinds that show the server's menus or texts take View > Encoding.
    virtual bool ShowsServerText() const { return false; }
    // The encoding chosen for the item's server, read when the item is set.
    void takeServerEncoding();
    virtual void OnUpdateAddDirectoryBookmark(CommandState &state) { state.enabled = false; }

    // Starts the current item again (a rewritten request, a retry).
    void restart();
    // Enters the window in the window table under this URL (none: leaves it).
    void setUrl(const QByteArray &url);
    // For a kind that knows better than the header how its reply ends.
    void setReplyMode(int mode) { m_framing.setMode(mode); }
    // For a kind whose content may hold a lone period line as text: a "+-1"
    // reply then ends at the close, not at such a line.
    void setEndLineEndsReply(bool ends) { m_framing.setEndLineEndsReply(ends); }
    // Asks for this document and its window to close.
    void closeDocument();
    // Expires with the document. A modal prompt runs other events, which
    // may close this very document: code that goes on after one checks it.
    std::weak_ptr<void> lifeToken() const { return m_life; }

    // Copying lines to the clipboard: begin, add each line, end.
    bool clipboardBegin();
    void clipboardAddLine(const QByteArray &line);
    // A piece of text that goes as it is, with whatever line end it has.
    void clipboardAddText(const QByteArray &text);
    void clipboardEnd();
    // True while Copy as Bytes runs the window's Copy: the copy then takes
    // the server's bytes, not the decoded text.
    bool copyingBytes() const { return m_copyAsBytes; }

    Services &m_services;
    CBookmark m_item;
    QByteArray m_reply;
    bool m_completed = false;
    bool m_completionHandled = false;

private:
    void startTransaction();
    void syncExpectedSize();
    void showServerError();
    void failOver();

    quint32 m_transactionId = 0;
    ReplyFraming m_framing;
    bool m_cutOff = false;
    QByteArray m_url;
    int m_openKind = OpenKind::Plain;
    int m_homeIndex = 0;
    UploadRecord m_upload;
    int m_failoverCount = 0;
    TextEncoding m_encoding;
    std::unique_ptr<CMaxArray> m_clipboardLines;
    bool m_copyAsBytes = false;
    std::shared_ptr<void> m_life = std::make_shared<char>();
};
