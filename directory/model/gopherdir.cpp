#include "directory/model/gopherdir.h"

#include <algorithm>

#include "core/attributes.h"
#include "core/commandids.h"
#include "core/text.h"
#include "services/model/boolsearch.h"

namespace {
const QByteArray kMenuViewRequest = "\t+application/gopher+-menu";

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

qsizetype lineEndFrom(const QByteArray &text, qsizetype from)
{
    const char *begin = text.constData();
    const char *end = begin + text.size();
    const char *hit = std::find_if(begin + from, end, isLineEnd);
    return hit == end ? -1 : hit - begin;
}

bool onlyBlanksAndTabs(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}
}

CGopherDir::CGopherDir(Services &services) : CTarnwickDoc(services) {}

CGopherDir::~CGopherDir() = default;

const CBookmark &CGopherDir::GetItem() const
{
    const CBookmark *line = m_items.value(m_currentLine);
    return line ? *line : m_item;
}

void CGopherDir::setCurrentIndex(qsizetype i)
{
    m_currentIndex = i;
    m_currentLine = (i >= 0 && i < m_items.count()) ? i : -1;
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
}

void CGopherDir::deleteContents()
{
    resetTransferState();
    m_currentIndex = 0;
    m_currentLine = -1;
    m_items.clear();
    m_firstUnannounced = 0;
    updateAllViews(nullptr, DirCleared{});
}

void CGopherDir::addItem(CBookmark item)
{
    m_items.add(std::move(item));
    ++m_chunkItems;
}

void CGopherDir::addPendingInfoItem()
{
    if (m_pendingInfoLine.isEmpty())
        return;
    CBookmark item = CBookmark::fromMenuLine(m_pendingInfoLine);
    if (!m_attributeLines.isEmpty())
        parseAttributeBlocks(item, m_attributeLines);
    addItem(std::move(item));
    m_pendingInfoLine.clear();
    m_attributeLines.clear();
}

void CGopherDir::takeLine(QByteArrayView line)
{
    if (onlyBlanksAndTabs(line))
        return;
    if (line.front() == '+' && line.contains(QByteArrayView("+INFO"))) {
        addPendingInfoItem();
        // Attribute lines that came before any "+INFO" line belong to no item.
        m_attributeLines.clear();
        m_pendingInfoLine = line.sliced(qMin<qsizetype>(7, line.size())).toByteArray();
        return;
    }
    if (line.front() != '+' && line.front() != ' ') {
        addItem(CBookmark::fromMenuLine(line));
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
    m_chunkItems = 0;
    if (m_menuComplete) {
        m_reply.clear();
        return;
    }
    if (m_droppingLineTail) {
        // m_reply holds the kept head of the long line, then the new bytes.
        const qsizetype end = lineEndFrom(m_reply, MaxLineLength);
        if (end < 0) {
            m_reply.truncate(MaxLineLength);
            return;
        }
        m_reply.remove(MaxLineLength, end - MaxLineLength);
        m_droppingLineTail = false;
    }

    // One pass over the reply; the consumed lines leave it in one step.
    bool done = false;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype end = lineEndFrom(m_reply, pos);
        if (end < 0)
            break;
        const QByteArrayView line = QByteArrayView(m_reply).sliced(pos, end - pos);
        if (line == ".") {
            done = true;
            break;
        }
        qsizetype next = end;
        while (next < m_reply.size() && isLineEnd(m_reply.at(next)))
            ++next;
        takeLine(line);
        pos = next;
    }

    if (done) {
        addPendingInfoItem();
        m_menuComplete = true;
        // Nothing after the end line belongs to the menu; the base completes
        // the transfer now rather than when the server closes.
        m_reply.clear();
        m_completed = true;
    } else {
        m_reply.remove(0, pos);
        if (m_reply.size() > MaxLineLength) {
            m_reply.truncate(MaxLineLength);
            m_droppingLineTail = true;
        }
    }
    m_totalItems += m_chunkItems;
    reportChunk(done);
}

void CGopherDir::reportChunk(bool done)
{
    if (m_totalItems != 0) {
        QString text = QStringLiteral("Received %1 menu items").arg(m_totalItems);
        if (done)
            text += QStringLiteral(" ... done");
        else if (!progressText().isEmpty())
            text += QStringLiteral(", ") + progressText();
        statusText(text);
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
        // sent is the whole menu, a last line without its line end included.
        m_chunkItems = 0;
        if (!m_reply.isEmpty() && m_reply != "." && !transferCutOff())   // a cut-off line is only a piece
            takeLine(m_reply);
        m_reply.clear();
        m_droppingLineTail = false;
        addPendingInfoItem();
        m_totalItems += m_chunkItems;
        m_menuComplete = true;
        announceNewItems();
    }

    if (m_totalItems != 0) {
        statusText(QStringLiteral("Received %1 menu items ... done").arg(m_totalItems));
    } else if (m_item.selector().contains(kMenuViewRequest)) {
        retryAsAttributeMenu();
        return;
    } else {
        statusText(QStringLiteral("Hm ... this directory SEEMS empty (received %1 bytes)").arg(bytesReceived()));
        m_items.squeeze();
    }
    if (!m_completeAnnounced) {
        m_completeAnnounced = true;
        updateAllViews(nullptr, DirMenuComplete{});
    }
}

void CGopherDir::retryAsAttributeMenu()
{
    // The new request no longer names the view, so this happens once.
    CBookmark retry = m_item;
    const QByteArray &selector = m_item.selector();
    retry.setSelector(selector.left(selector.indexOf(kMenuViewRequest)) + "\t$\r\n");
    statusText(QStringLiteral("Retrying directory ..."));
    resetTransferState();
    m_currentLine = -1;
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
        if (search.Match(displayText(m_items.at(i).title()))) {
            m_currentLine = i;
            m_currentIndex = down ? i + 1 : i - 1;
            updateAllViews(nullptr, DirLineSelected{i});
            return;
        }
    }
    m_services.messageBox(QStringLiteral("Text not found"), MsgIcon::None, MsgButtons::Ok, 0);
}

void CGopherDir::copyTitles()
{
    if (!clipboardBegin())
        return;
    for (qsizetype i = 0; i < m_items.count(); ++i)
        clipboardAddLine(m_items.at(i).title());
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
