/*
 * Carries one network item from request to finished window. startTransaction resets the transfer
 * state and hands the document to the transaction engine, which answers through receive and
 * finish, or through connectionFailure or cancelled. Reply bytes pass through m_framing, then
 * straight to ProcessChunk or by way of m_reply to ProcessData, and TransferComplete ends the
 * transfer. Hooks may restart the document and prompts may destroy it, so flags are set before a
 * hook runs and lifeToken is checked after a prompt. The rest serves commands, the window's
 * encoding and clipboard copies, which run from clipboardBegin to clipboardEnd.
 */
#include "core/tarnwickdoc.h"

#include <QCoreApplication>
#include <unistd.h>

#include "core/commandids.h"
#include "core/itemurl.h"
#include "core/maxarray.h"
#include "core/serverencodings.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/text.h"
#include "core/transactionengine.h"
#include "platform/clipboard.h"

namespace {
// The most of a server's error text that is kept for its message.
constexpr qsizetype MaxErrorText = 32 * 1024;
}

CTarnwickDoc::CTarnwickDoc(Services &services) : m_services(services) {}

// The engine and the window table were both given this pointer, so each is told to let go before
// the object is gone. An upload descriptor is still held here only if its request was never
// started.
CTarnwickDoc::~CTarnwickDoc()
{
    if (m_transactionId)
        m_services.transactions().abandon(m_transactionId);
    if (!m_url.isEmpty())
        m_services.removeWindow(m_url, this);
    if (m_upload.file >= 0)
        ::close(m_upload.file);
}

bool CTarnwickDoc::isBusy() const { return m_services.transactions().isBusy(m_transactionId); }

void CTarnwickDoc::FindText(const QString &, bool, bool, bool) {}

void CTarnwickDoc::setOpenInfo(int kind, int homeIndex, const UploadRecord &upload)
{
    m_openKind = kind;
    m_homeIndex = homeIndex;
    // A descriptor from an earlier call is closed unless the new record carries the same one: with
    // 5 held, a new 7 closes 5, while a new 5 closes nothing.
    if (m_upload.file >= 0 && m_upload.file != upload.file)
        ::close(m_upload.file);
    m_upload = upload;
}

void CTarnwickDoc::setUrl(const QByteArray &url)
{
    // The old entry must go while m_url still names it. An empty url only leaves the table.
    if (!m_url.isEmpty())
        m_services.removeWindow(m_url, this);
    m_url = url;
    if (!m_url.isEmpty())
        m_services.addWindow(m_url, this);
}

void CTarnwickDoc::startTransaction()
{
    // The same document serves reloads and failover, so what the last transfer left is cleared
    // before the engine is called. m_completionHandled is not touched here: OnReload clears it,
    // restart leaves it as it is.
    m_reply.clear();
    m_framing.reset(m_item.expectedSize());
    m_completed = false;
    m_cutOff = false;
    if (m_openKind == OpenKind::Upload) {
        // The file goes with this one request; a reload asks without it.
        const UploadRecord upload = m_upload;
        // Emptied before the call: the descriptor passes to the engine, and neither setOpenInfo
        // nor the destructor may close it afterwards.
        m_upload = {};
        m_openKind = OpenKind::Plain;
        m_services.transactions().start(this, upload.file, upload.size, upload.terminate);
    } else {
        m_services.transactions().start(this);
    }
}

bool CTarnwickDoc::OpenItem(const CBookmark &item)
{
    item.copyInto(m_item);
    // Needs the host and port just copied into m_item, and must come before shownText decodes the
    // title.
    takeServerEncoding();
    startTransaction();
    setTitle(shownText(m_item.title()));
    setUrl(itemUrl(m_item));
    return true;
}

void CTarnwickDoc::restart() { startTransaction(); }

void CTarnwickDoc::syncExpectedSize()
{
    // The item shows the announced size (its info dialog, a later fetch),
    // and loses a size that proved wrong.
    if (m_item.expectedSize() != m_framing.expectedSize())
        m_item.setExpectedSize(quint32(m_framing.expectedSize()));
}

bool CTarnwickDoc::receive(QByteArrayView chunk)
{
    // The completion may ask the user something, and the socket goes on
    // reading under that message: what comes after the end is not the item's,
    // and must not redo the status the completion gave.
    if (m_completed)
        return true;
    // With the header settled and nothing waiting, a kind that writes bytes
    // where they lie takes the chunk as it came: no byte is copied here.
    const bool direct = m_framing.headerSettled() && m_reply.isEmpty() && !m_framing.serverError() && TakesChunks();
    // The choice of path was made before this call, which may itself settle the header: the chunk
    // that does so still goes through m_reply. Later chunks go direct only once m_reply is empty,
    // so the bytes keep their order.
    const QByteArrayView content = m_framing.take(chunk);
    syncExpectedSize();
    if (content.isEmpty())
        return false;
    const bool done = m_framing.ended();

    if (direct) {
        ProcessChunk(content);
    } else {
        // Under a server error the text only gathers here, unprocessed, until showServerError
        // takes it.
        m_reply.append(content);
        if (!m_framing.serverError()) {
            ProcessData();
        } else if (m_reply.size() > MaxErrorText) {
            // A message needs no more, and a server that never stops sending
            // its error must not keep the window (or a dump) waiting for ever.
            m_reply.truncate(MaxErrorText);
            return true;
        }
    }
    if (m_framing.serverError())
        return done;   // the finish that follows shows the server's text
    // m_completed was false on entry, so if it is set here the kind's ProcessData or ProcessChunk
    // has found the end by itself.
    if (done || m_completed) {
        // Marked first: a completion hook that restarts begins a transfer
        // of its own, which must not count as completed.
        m_completed = true;
        TransferComplete();
        return true;
    }
    return false;
}

void CTarnwickDoc::finish()
{
    m_services.transactions().unregister(m_transactionId);
    // Bytes the framing still held back are processed before the completion hook, or the content
    // would lack its tail.
    const QByteArrayView held = m_framing.close();
    if (!held.isEmpty()) {
        m_reply.append(held);
        if (!m_framing.serverError())
            ProcessData();
    }
    if (m_framing.serverError()) {
        showServerError();
        return;
    }
    // A reply the document kind or the base saw end is whole, whatever
    // happened to the connection after it.
    if (!m_completed)
        m_cutOff = m_framing.cutShort();
    // Copied because startTransaction clears m_cutOff: after a restart in the hook the copy may be
    // true but the member is false, and the new transfer's status is left alone.
    const bool cutOff = m_cutOff;
    // If receive already saw the end, this is the second call for the same transfer, which the
    // kind's m_completionHandled guard has to absorb.
    TransferComplete();
    // Said after the completion hook, whose status would call it done; a
    // hook that restarted has a new transfer to report on instead.
    if (cutOff && m_cutOff)
        statusText(cutOffText());
}

QString CTarnwickDoc::cutOffText() const
{
    const quint64 received = m_framing.received();
    if (m_framing.wasReset())
        return QCoreApplication::translate("CTarnwickDoc", "Transfer cut off after %1 bytes: the server reset the connection").arg(received);
    // A size of 0 means none is known, so no total is given. With 300 bytes received of 1000 the
    // text below reads "Transfer cut off after 300 of 1000 bytes".
    if (m_item.expectedSize() == 0)
        return QCoreApplication::translate("CTarnwickDoc", "Transfer cut off after %1 bytes").arg(received);
    return QCoreApplication::translate("CTarnwickDoc", "Transfer cut off after %1 of %2 bytes").arg(received).arg(m_item.expectedSize());
}

void CTarnwickDoc::showServerError()
{
    QString text = QCoreApplication::translate("CTarnwickDoc", "Re: the item '%1'").arg(displayText(m_item.title()));
    text += QStringLiteral("\r\n");
    // at(0) needs at least one byte, so an empty reply counts as code 0 and gets no explanation
    // line.
    const char code = m_reply.isEmpty() ? 0 : m_reply.at(0);
    if (code == '1')
        text += QCoreApplication::translate("CTarnwickDoc", "This item is not available!");
    else if (code == '2')
        text += QCoreApplication::translate("CTarnwickDoc", "Please fetch this item later, when the server is less busy!");
    else if (code == '3')
        text += QCoreApplication::translate("CTarnwickDoc", "The item has moved to a new location.");
    text += QStringLiteral("\r\n")
            + QCoreApplication::translate("CTarnwickDoc", "The Gopher server '%1'\r\nreturned the following text:")
                  .arg(displayText(m_item.host()))
            + QStringLiteral("\r\n\r\n");
    // A known code is skipped with the character after it, then a closing period line is dropped:
    // "1 Gone\r\n.\r\n" becomes "Gone\r\n". Without such a code the text is kept from its first
    // byte.
    QByteArray body = (code == '1' || code == '2' || code == '3') ? m_reply.mid(2) : m_reply;
    if (body.endsWith(".\r\n"))
        body.chop(3);
    text += displayText(body);
    const auto alive = lifeToken();
    m_services.messageBox(text, MsgIcon::Exclamation, MsgButtons::Ok, HelpCtx::ServerError);
    if (!alive.expired())
        closeDocument();
}

void CTarnwickDoc::connectionFailure()
{
    // Failover leaves m_openKind as it is, so a failure of the next server comes back here.
    if (m_openKind == OpenKind::HomeServer)
        failOver();
    else
        closeDocument();
}

void CTarnwickDoc::failOver()
{
    SettingsAccess settings(m_services.settings());
    ++m_failoverCount;
    // The count includes the failure being handled. With HomeCount 2 the first failure gives 1 and
    // goes on to the other server, the second gives 2 and ends here; without the key the first one
    // ends here.
    if (m_failoverCount >= settings.readInt(Sect::HomeGopher, Key::HomeCount, 0)) {
        // The message and the dialog belong to the user, not to this
        // window, which may close while they are up.
        const auto alive = lifeToken();
        // The member m_services is gone if the document closes during the message, but the dialog
        // must still run.
        Services &services = m_services;
        services.messageBox(QCoreApplication::translate("CTarnwickDoc", "You could not reach your Home Gopher server.\r\n"
                                                                            "Please check your configuration and try again."),
                            MsgIcon::None, MsgButtons::Ok, 0);
        services.runHomeServerDialog();
        if (!alive.expired())
            closeDocument();
        return;
    }
    const int next = m_homeIndex == 1 ? 2 : 1;
    setUrl({});
    // The address is complete before startTransaction, since a transaction copies its item when it
    // starts. The selector gets the line end that finishes the request.
    m_item.setHost(settings.readText(Sect::HomeGopher, keyName(Key::HomeServer, next)));
    m_item.setPort(settings.readPort(Sect::HomeGopher, keyName(Key::HomePort, next), Default::HomePort));
    m_item.setGopherPlus(settings.readFlag(Sect::HomeGopher, keyName(Key::PlusServer, next), false));
    m_item.setSelector(settings.readText(Sect::HomeGopher, keyName(Key::HomeSelector, next)) + "\r\n");
    startTransaction();
    setUrl(itemUrl(m_item));
    QByteArray title = settings.readText(Sect::HomeGopher, Key::InitialMenu);
    if (title.isEmpty())
        title = m_item.host() + ':' + QByteArray::number(m_item.port());
    m_item.setTitle(title);
    // Looked up again because the host has changed, and before the title is decoded with it.
    takeServerEncoding();
    setTitle(shownText(title));
}

void CTarnwickDoc::cancelled()
{
    // With nothing received there is nothing to keep, so the window closes without a question.
    if (m_framing.received() == 0) {
        closeDocument();
        return;
    }
    const QString text = QCoreApplication::translate("CTarnwickDoc",
                                                     "The item '%1' has been cancelled.\r\nIt contained %2 bytes.\r\n"
                                                     "Please click the OK button to close this window\r\n"
                                                     "or the Cancel button to keep what data you have.")
                             .arg(displayText(m_item.title()), QString::number(m_framing.received()));
    const auto alive = lifeToken();
    const int answer = m_services.messageBox(text, MsgIcon::Exclamation, MsgButtons::OkCancel, 0);
    if (alive.expired())
        return;
    // Any answer other than Ok keeps the data. The completion hook can then tell through
    // transferCutOff that it is incomplete.
    if (answer == MsgAnswer::Ok) {
        closeDocument();
    } else {
        // What is kept is only the part of the reply that came.
        m_cutOff = true;
        TransferComplete();
    }
}

void CTarnwickDoc::OnReload()
{
    deleteContents();
    // Without this the kind's guard would take the new transfer's completion as already handled.
    m_completionHandled = false;
    startTransaction();
}

void CTarnwickDoc::OnAddBookmark() { m_services.addBookmark(m_item); }

void CTarnwickDoc::OnFetchItemAs() { m_services.runFetchDialog(&m_item); }

void CTarnwickDoc::OnGetBookmarkRoot()
{
    // Type 1 with an empty selector asks a Gopher server for its top menu.
    CBookmark root('1', m_item.host() + " root", QByteArray(), m_item.host(), m_item.port());
    root.setGopherPlus(m_item.isGopherPlus());
    m_services.openItem(root, OpenKind::Plain);
}

void CTarnwickDoc::OnInfoOnItem() { m_services.showItemInformation(m_item, true); }

void CTarnwickDoc::OnBackTrack()
{
    // The parent is known only by its URL and its window may have closed since, in which case
    // nothing happens. OnUpdateBackTrack disables the command by the same test.
    if (!m_item.parentUrl().isEmpty() && m_services.findWindow(m_item.parentUrl()))
        m_services.activateWindow(m_item.parentUrl());
}

void CTarnwickDoc::OnUpdateBackTrack(CommandState &state)
{
    state.enabled = !m_item.parentUrl().isEmpty() && m_services.findWindow(m_item.parentUrl()) != nullptr;
}

void CTarnwickDoc::statusText(const QString &text) { m_services.statusText(this, text); }

void CTarnwickDoc::closeDocument() { m_services.closeDocument(this); }

void CTarnwickDoc::takeServerEncoding()
{
    m_encoding = ServerEncodings(m_services.settings()).forServer(m_item.host(), m_item.port());
}

void CTarnwickDoc::chooseEncoding(const TextEncoding &encoding)
{
    // Stored even if this window already uses the encoding: another window on the same server may
    // have stored a different one since.
    ServerEncodings(m_services.settings()).remember(m_item.host(), m_item.port(), encoding);
    if (encoding == m_encoding)
        return;
    m_encoding = encoding;
    // The item keeps the title as bytes, so it can be decoded afresh.
    setTitle(shownText(m_item.title()));
    updateAllViews(nullptr, EncodingChanged{});
}

namespace {
// The choice a command of View > Encoding stands for; none for another command.
const TextEncoding *encodingOfCommand(int id)
{
    const QList<TextEncoding> &choices = TextEncoding::choices();
    // Ids run in step with the list: EncodingFirst + 1 is index 1, UTF-8. An id outside the
    // command range or the list gives null. The pointer stays valid because the list is static.
    const qsizetype i = id - Cmd::EncodingFirst;
    return (id <= Cmd::EncodingLast && i >= 0 && i < choices.size()) ? &choices[i] : nullptr;
}
}

bool CTarnwickDoc::onCommand(int id)
{
    if (const TextEncoding *encoding = encodingOfCommand(id)) {
        if (!ShowsServerText() || !encoding->isAvailable())
            return false;
        chooseEncoding(*encoding);
        return true;
    }
    if (id == Cmd::EditCopyBytes) {
        if (!ShowsServerText())
            return false;
        // The window's own Copy picks what is copied; only the form differs.
        m_copyAsBytes = true;
        // The call is virtual and so reaches the kind's own EditCopy, which the switch below does
        // not handle. clipboardEnd reads the flag during it; left set, it would turn the next
        // plain Copy into bytes.
        const bool handled = onCommand(Cmd::EditCopy);
        m_copyAsBytes = false;
        return handled;
    }
    switch (id) {
    case Cmd::AddBookmark: OnAddBookmark(); return true;
    case Cmd::Reload: OnReload(); return true;
    case Cmd::FetchItemAs: OnFetchItemAs(); return true;
    case Cmd::GetBookmarkRoot: OnGetBookmarkRoot(); return true;
    case Cmd::InfoOnItem: OnInfoOnItem(); return true;
    case Cmd::BackTrack: OnBackTrack(); return true;
    case Cmd::AddDirectoryBookmark: OnAddDirectoryBookmark(); return true;
    default: return false;
    }
}

bool CTarnwickDoc::onUpdateCommand(int id, CommandState &state)
{
    if (const TextEncoding *encoding = encodingOfCommand(id)) {
        if (!ShowsServerText())
            return false;
        state.enabled = encoding->isAvailable();
        state.checkable = true;
        state.checked = *encoding == m_encoding;
        return true;
    }
    if (id == Cmd::EditCopyBytes) {
        if (!ShowsServerText())
            return false;
        state.enabled = true;
        // Overwrites enabled with the answer for Copy, so the two commands are available together.
        onUpdateCommand(Cmd::EditCopy, state);
        return true;
    }
    // The first switch enables the commands known here and refuses others with their state
    // untouched; the second lets the hooks overrule. The three without a hook stay enabled.
    switch (id) {
    case Cmd::FileSave:
    case Cmd::AddBookmark:
    case Cmd::EditCopy:
    case Cmd::FetchItem:
    case Cmd::Reload:
    case Cmd::FetchItemAs:
    case Cmd::GetBookmarkRoot:
    case Cmd::InfoOnItem:
    case Cmd::BackTrack:
    case Cmd::AddDirectoryBookmark:
        state.enabled = true;
        break;
    default:
        return false;
    }
    switch (id) {
    case Cmd::FileSave: OnUpdateSave(state); return true;
    case Cmd::AddBookmark: OnUpdateAddBookmark(state); return true;
    case Cmd::EditCopy: OnUpdateCopy(state); return true;
    case Cmd::FetchItem: OnUpdateFetch(state); return true;
    case Cmd::Reload: OnUpdateReload(state); return true;
    case Cmd::FetchItemAs:
    case Cmd::GetBookmarkRoot:
    case Cmd::InfoOnItem: return true;
    case Cmd::BackTrack: OnUpdateBackTrack(state); return true;
    case Cmd::AddDirectoryBookmark: OnUpdateAddDirectoryBookmark(state); return true;
    default: return false;
    }
}

// On success the clipboard stays open until clipboardEnd, and a non-null m_clipboardLines marks
// the copy as under way.
bool CTarnwickDoc::clipboardBegin()
{
    ClipboardText &clipboard = m_services.clipboard();
    if (!clipboard.open()) {
        m_services.messageBox(QCoreApplication::translate("CTarnwickDoc", "Couldn't open the clipboard ...\nanother application must have it"),
                              MsgIcon::Exclamation, MsgButtons::Ok, HelpCtx::Clipboard);
        return false;
    }
    if (!clipboard.empty()) {
        // Closed before the message, so that it is not held while the user reads.
        clipboard.close();
        m_services.messageBox(QCoreApplication::translate("CTarnwickDoc", "Couldn't gain control of the clipboard ..."), MsgIcon::Exclamation,
                              MsgButtons::Ok, HelpCtx::Clipboard);
        return false;
    }
    m_clipboardLines = std::make_unique<CMaxArray>();
    return true;
}

void CTarnwickDoc::clipboardAddLine(const QByteArray &line)
{
    // A line end anywhere in the line counts: "abc" gains one, "abc\r\n" goes as it is.
    clipboardAddText(line.contains("\r\n") ? line : line + "\r\n");
}

void CTarnwickDoc::clipboardAddText(const QByteArray &text)
{
    // Without a successful clipboardBegin there is no list, and the text is dropped.
    if (!m_clipboardLines)
        return;
    m_clipboardLines->add(text);
    const qsizetype n = m_clipboardLines->position();
    if (n % 100 == 0)
        statusText(QCoreApplication::translate("CTarnwickDoc", "Copied %1 lines").arg(n));
}

void CTarnwickDoc::clipboardEnd()
{
    if (!m_clipboardLines)
        return;
    // Moving the list out ends the copy on the early returns too: later adds are ignored and a
    // second clipboardEnd does nothing.
    std::unique_ptr<CMaxArray> lines = std::move(m_clipboardLines);
    ClipboardText &clipboard = m_services.clipboard();
    const qsizetype n = lines->position();
    QByteArray text;
    // A total that reaches the largest int is refused before any memory is reserved for it.
    if (lines->totalLength() >= quint64(std::numeric_limits<int>::max())) {
        clipboard.close();
        m_services.messageBox(QCoreApplication::translate("CTarnwickDoc", "Couldn't find any memory for the clipboard ..."), MsgIcon::Exclamation,
                              MsgButtons::Ok, HelpCtx::Clipboard);
        return;
    }
    text.reserve(qsizetype(lines->totalLength()));
    for (qsizetype i = 0; i < n; ++i)
        text += lines->get(i);
    if (!(m_copyAsBytes ? clipboard.setBytes(text) : clipboard.setText(text))) {
        clipboard.close();
        m_services.messageBox(QCoreApplication::translate("CTarnwickDoc", "Couldn't store text in the clipboard ..."), MsgIcon::Exclamation,
                              MsgButtons::Ok, HelpCtx::Clipboard);
        return;
    }
    // Success is announced only after this, because closing can fail as well.
    if (!clipboard.close()) {
        m_services.messageBox(QCoreApplication::translate("CTarnwickDoc", "Couldn't complete the clipboard operation ..."), MsgIcon::Exclamation,
                              MsgButtons::Ok, HelpCtx::Clipboard);
        return;
    }
    statusText(n == 1 ? QCoreApplication::translate("CTarnwickDoc", "Copied %1 line to the clipboard ... done").arg(n)
                      : QCoreApplication::translate("CTarnwickDoc", "Copied %1 lines to the clipboard ... done").arg(n));
}
