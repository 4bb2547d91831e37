#include "directory/model/gopherdir.h"

#include <algorithm>
#include <cstring>

#include "core/commandids.h"
#include "core/text.h"
#include "services/model/boolsearch.h"

namespace {
const QByteArray kMenuViewRequest = "\t+application/gopher+-menu";

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// What is kept of a line too long to keep whole: one byte past the cut
// shows whether the cut splits a character.
constexpr qsizetype kKeptHead = CGopherDir::MaxLineLength + 1;

// Finds line ends (CR, LF or both) in a reply of many megabytes: memchr
// for the LF, then for a CR before it, instead of testing each byte. The LF
// found is kept for the next line, so a reply whose lines end in CR alone
// is still read in one pass.
class LineEnds {
public:
    explicit LineEnds(QByteArrayView text) : m_text(text) {}

    // The first CR or LF at or after from; -1 for none.
    qsizetype from(qsizetype from)
    {
        const char *begin = m_text.data();
        const qsizetype size = m_text.size();
        if (from >= size)
            return -1;
        if (m_lf < from) {
            const void *lf = std::memchr(begin + from, '\n', size_t(size - from));
            m_lf = lf ? static_cast<const char *>(lf) - begin : size;
        }
        if (const void *cr = std::memchr(begin + from, '\r', size_t(m_lf - from)))
            return static_cast<const char *>(cr) - begin;
        return m_lf < size ? m_lf : -1;
    }

private:
    QByteArrayView m_text;
    // The first LF at or after the last search, or the size for none.
    qsizetype m_lf = -1;
};

bool onlyBlanksAndTabs(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Where to cut text that is longer than limit. UTF-8 text is cut before a
// character the limit would split, so that it still reads as UTF-8 and not
// as Latin-1; any other text is cut at the limit.
qsizetype cutPoint(QByteArrayView text, qsizetype limit)
{
    if (text.size() <= limit)
        return text.size();
    const auto continues = [&](qsizetype at) { return (quint8(text[at]) & 0xc0) == 0x80; };
    if (!continues(limit))
        return limit;
    // A character has at most three bytes after its first.
    qsizetype first = limit - 1;
    while (first > 0 && limit - first < 3 && continues(first))
        --first;
    const bool startsCharacter = (quint8(text[first]) & 0xc0) == 0xc0;
    return (startsCharacter && text.first(first).isValidUtf8()) ? first : limit;
}

QString grouped(qsizetype n)
{
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}
}

CGopherDir::CGopherDir(Services &services) : CTarnwickDoc(services) {}

CGopherDir::~CGopherDir() = default;

DirItem CGopherDir::itemAt(qsizetype i) const
{
    return (i >= m_releasedBefore && i < m_items.count()) ? DirItem(childItem(i)) : DirItem();
}

CBookmark CGopherDir::childItem(qsizetype i) const
{
    CBookmark child = m_items.item(i);
    child.inheritTls(m_item);
    return child;
}

void CGopherDir::releaseItemsBefore(qsizetype n)
{
    n = qMin(n, m_items.count());
    if (n <= m_releasedBefore)
        return;
    m_releasedBefore = n;
    m_items.releaseBefore(n);
}

void CGopherDir::retypeItem(qsizetype i, char type)
{
    if (i < m_releasedBefore || i < 0 || i >= m_items.count())
        return;
    m_items.setType(i, type);
    if (i == m_currentLine)
        m_currentItem.setType(type);
}

const CBookmark &CGopherDir::GetItem() const
{
    return m_currentLine >= 0 ? m_currentItem : m_item;
}

void CGopherDir::setCurrentLine(qsizetype i)
{
    m_currentLine = (i >= m_releasedBefore && i >= 0 && i < m_items.count()) ? i : -1;
    m_currentItem = m_currentLine >= 0 ? childItem(i) : CBookmark();
}

void CGopherDir::setCurrentIndex(qsizetype i)
{
    m_currentIndex = i;
    setCurrentLine(i);
}

QString CGopherDir::limitText() const
{
    if (m_limit == Limit::Bytes)
        return tr("This directory is larger than %1 MB; only its first %2 items are shown.")
            .arg(CDirItemStore::MaxBytes >> 20)
            .arg(grouped(m_items.count()));
    return tr("This directory has more than %1 items; only the first %1 are shown.")
        .arg(grouped(MaxItems));
}

void CGopherDir::resetTransferState()
{
    m_totalItems = 0;
    m_chunkItems = 0;
    m_pendingInfoLine.clear();
    m_attributeLines.clear();
    m_menuComplete = false;
    m_completeAnnounced = false;
    m_droppingLineTail = false;
    m_lineHead.clear();
    m_limit = Limit::None;
}

void CGopherDir::deleteContents()
{
    resetTransferState();
    m_currentIndex = 0;
    m_currentLine = -1;
    m_currentItem = CBookmark();
    m_items.clear();
    m_releasedBefore = 0;
    m_firstUnannounced = 0;
    updateAllViews(nullptr, DirCleared{});
}

void CGopherDir::addItem(QByteArrayView line, QByteArrayView attributeLines)
{
    if (m_limit != Limit::None)
        return;
    if (m_items.count() >= MaxItems)
        m_limit = Limit::Items;
    else if (!m_items.add(line, attributeLines))
        m_limit = Limit::Bytes;
    else
        ++m_chunkItems;
}

void CGopherDir::addPendingInfoItem()
{
    if (m_pendingInfoLine.isEmpty())
        return;
    addItem(m_pendingInfoLine, m_attributeLines);
    m_pendingInfoLine.clear();
    m_attributeLines.clear();
}

void CGopherDir::takeLine(QByteArrayView line)
{
    line.truncate(cutPoint(line, MaxLineLength));
    if (onlyBlanksAndTabs(line) || m_limit != Limit::None)
        return;
    if (line.front() == '+' && line.contains(QByteArrayView("+INFO"))) {
        addPendingInfoItem();
        if (m_limit != Limit::None)
            return;
        // Attribute lines that came before any "+INFO" line belong to no item.
        m_attributeLines.clear();
        m_pendingInfoLine = line.sliced(qMin<qsizetype>(7, line.size())).toByteArray();
        return;
    }
    if (line.front() != '+' && line.front() != ' ') {
        addItem(line, {});
        return;
    }
    // An attribute line; one that does not fit any more is dropped, and a
    // shorter one after it may still fit.
    if (m_attributeLines.size() + line.size() + 2 <= MaxAttributeLength) {
        m_attributeLines.append(line.data(), line.size());
        m_attributeLines.append("\r\n");
    }
}

void CGopherDir::ProcessData()
{
    // Bytes that came before the reply's header was settled.
    const QByteArray bytes = std::exchange(m_reply, QByteArray());
    ProcessChunk(bytes);
}

void CGopherDir::ProcessChunk(QByteArrayView chunk)
{
    m_chunkItems = 0;
    if (m_menuComplete)
        return;
    // One pass over the chunk where it lies: only the start of a line that
    // the chunk does not end is kept, for the next chunk to end.
    bool done = false;
    qsizetype pos = 0;
    LineEnds lineEnds(chunk);
    if (!m_lineHead.isEmpty() || m_droppingLineTail) {
        const qsizetype end = lineEnds.from(0);
        const qsizetype taken = end < 0 ? chunk.size() : end;
        if (!m_droppingLineTail) {
            // What is kept of a line too long to keep whole is enough to
            // cut it; the rest, up to its end, is dropped.
            const qsizetype room = kKeptHead - m_lineHead.size();
            m_lineHead.append(chunk.first(qMin(room, taken)));
            m_droppingLineTail = taken > room;
        }
        if (end >= 0) {
            m_droppingLineTail = false;
            const QByteArray line = std::exchange(m_lineHead, QByteArray());
            if (line == ".")
                done = true;
            else
                takeLine(line);
            pos = end;
        } else {
            // The chunk only went on with the line.
            reportChunk(false);
            return;
        }
    }
    while (!done && m_limit == Limit::None) {
        // The whole run of CR and LF after a line: blank lines are no lines.
        while (pos < chunk.size() && isLineEnd(chunk[pos]))
            ++pos;
        const qsizetype end = lineEnds.from(pos);
        if (end < 0) {
            const QByteArrayView rest = chunk.sliced(pos);
            m_lineHead = rest.first(qMin(rest.size(), kKeptHead)).toByteArray();
            m_droppingLineTail = rest.size() > kKeptHead;
            break;
        }
        const QByteArrayView line = chunk.sliced(pos, end - pos);
        if (line == ".") {
            done = true;
            break;
        }
        takeLine(line);
        pos = end;
    }

    if (done)
        addPendingInfoItem();
    if (done || m_limit != Limit::None) {
        m_menuComplete = true;
        // Nothing after the end line belongs to the menu, and nothing after
        // a limit is kept: the base completes the transfer now rather than
        // when the server closes.
        m_lineHead.clear();
        m_droppingLineTail = false;
        m_completed = true;
    }
    m_totalItems += m_chunkItems;
    reportChunk(done);
}

void CGopherDir::reportChunk(bool done)
{
    if (m_totalItems != 0) {
        if (done)
            statusText(tr("Received %1 menu items ... done").arg(m_totalItems));
        else if (!progressText().isEmpty())
            statusText(tr("Received %1 menu items, %2").arg(m_totalItems).arg(progressText()));
        else
            statusText(tr("Received %1 menu items").arg(m_totalItems));
    }
    announceNewItems();
    if (done && !m_completeAnnounced) {
        m_completeAnnounced = true;
        updateAllViews(nullptr, DirMenuComplete{});
    }
}

void CGopherDir::announceNewItems()
{
    const qsizetype added = m_items.count() - m_firstUnannounced;
    if (added <= 0)
        return;
    const DirRows rows{m_firstUnannounced, added};
    m_firstUnannounced = m_items.count();
    updateAllViews(nullptr, DirItemsAdded{rows});
}

void CGopherDir::TransferComplete()
{
    if (m_completionHandled)
        return;
    m_completionHandled = true;

    if (!m_menuComplete) {
        // The server closed without the end line (pygopherd does): what it
        // sent is the whole menu, the last Gopher+ group and a last line
        // without its line end included. An error reply the user chose to
        // keep (cancel, then keep) is no menu at all.
        m_chunkItems = 0;
        if (!serverError()) {
            takeUnendedLastLine();
            addPendingInfoItem();
        }
        m_reply.clear();
        m_lineHead.clear();
        m_droppingLineTail = false;
        m_totalItems += m_chunkItems;
        m_menuComplete = true;
        announceNewItems();
    }

    if (m_limit != Limit::None) {
        statusText(limitText());
    } else if (m_totalItems != 0) {
        statusText(tr("Received %1 menu items ... done").arg(m_totalItems));
    } else if (m_item.requestSuffix().contains(kMenuViewRequest) && !serverError()) {
        retryAsAttributeMenu();
        return;
    } else {
        statusText(tr("Hm ... this directory SEEMS empty (received %1 bytes)").arg(bytesReceived()));
        m_items.squeeze();
    }
    if (!m_completeAnnounced) {
        m_completeAnnounced = true;
        updateAllViews(nullptr, DirMenuComplete{});
    }
    // Last: the message is modal, and nothing may run after it that the
    // user's answer could have made stale.
    if (m_limit != Limit::None)
        m_services.messageBox(limitText(), MsgIcon::Information, MsgButtons::Ok, 0);
}

void CGopherDir::takeUnendedLastLine()
{
    // After a cut the last line is only a piece of one.
    if (!m_lineHead.isEmpty() && m_lineHead != "." && !transferCutOff())
        takeLine(m_lineHead);
}

void CGopherDir::retryAsAttributeMenu()
{
    // The new request no longer names the view, so this happens once.
    CBookmark retry = m_item;
    const QByteArray &suffix = m_item.requestSuffix();
    retry.setRequestSuffix(suffix.left(suffix.indexOf(kMenuViewRequest)) + "\t$");
    statusText(tr("Retrying directory ..."));
    resetTransferState();
    setCurrentLine(-1);
    m_completionHandled = false;
    // Starting the item again also moves the window to its new URL.
    CTarnwickDoc::OpenItem(retry);
}

void CGopherDir::FindText(const QString &text, bool down, bool matchCase, bool)
{
    CBoolSearch search(m_services);
    search.setCaseSensitive(matchCase);
    if (!search.Parse(text))
        return;
    const qsizetype count = m_items.count();
    qsizetype i = m_currentIndex;
    if (i >= count)
        i = 0;
    else if (i < 0)
        i = count - 1;
    for (; i >= 0 && i < count; i += down ? 1 : -1) {
        // What the user sees is what is searched.
        if (search.Match(shownText(m_items.title(i)))) {
            setCurrentLine(i);
            m_currentIndex = down ? i + 1 : i - 1;
            updateAllViews(nullptr, DirLineSelected{i});
            return;
        }
    }
    m_services.messageBox(tr("Text not found"), MsgIcon::None, MsgButtons::Ok, 0);
}

void CGopherDir::copyTitles()
{
    if (!clipboardBegin())
        return;
    // In an encoding the user chose, the titles go as they are shown.
    const bool chosen = !copyingBytes() && encoding().kind() != TextEncoding::Automatic;
    for (qsizetype i = 0; i < m_items.count(); ++i) {
        const QByteArrayView title = m_items.title(i);
        clipboardAddLine(chosen ? encoding().toUtf8(title) : QByteArray::fromRawData(title.data(), title.size()));
    }
    clipboardEnd();
}

void CGopherDir::OnAddBookmark() { m_services.addBookmark(GetItem()); }

void CGopherDir::OnFetchItemAs() { m_services.runFetchDialog(&GetItem()); }

void CGopherDir::OnAddDirectoryBookmark() { m_services.addBookmark(m_item); }

bool CGopherDir::onCommand(int id)
{
    if (id == Cmd::EditCopy) {
        copyTitles();
        return true;
    }
    return CTarnwickDoc::onCommand(id);
}

bool CGopherDir::onUpdateCommand(int id, CommandState &state)
{
    switch (id) {
    case Cmd::FilePrint:
        state.enabled = !m_items.isEmpty();
        return true;
    case Cmd::FetchItemAs:
        state.enabled = m_currentLine >= 0;
        return true;
    default:
        return CTarnwickDoc::onUpdateCommand(id, state);
    }
}
