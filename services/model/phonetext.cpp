#include "services/model/phonetext.h"

#include <QCoreApplication>
#include <limits>

#include "core/commandids.h"
#include "core/itemurl.h"
#include "core/text.h"
#include "services/model/boolsearch.h"

namespace {

qsizetype lineEndFrom(const QByteArray &text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n')
            return i;
    return -1;
}

// The leading decimal digits; none give 0, too many stay at the largest int.
int leadingNumber(QByteArrayView text)
{
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = qMin<qint64>(value * 10 + (c - '0'), std::numeric_limits<int>::max());
    }
    return int(value);
}

} // namespace

CPhoneText::CPhoneText(Services &services) : CTarnwickDoc(services) {}

QByteArray CPhoneText::fieldRequest() { return "fields\r\nquit\r\nbye\r\nexit\r\n"; }

QByteArray CPhoneText::queryRequest(const QByteArray &query) { return "query " + query + "\r\nquit\r\nbye\r\nexit\r\n"; }

void CPhoneText::setRequest(const QByteArray &request)
{
    m_request = m_item;
    m_request.setSelector(request);
}

bool CPhoneText::OpenItem(const CBookmark &item)
{
    item.copyInto(m_item);
    takeServerEncoding();
    setUrl(itemUrl(m_item));
    setTitle(shownText(m_item.title()));
    setRequest(fieldRequest());
    restart();
    return true;
}

void CPhoneText::Query(const QString &query)
{
    m_queryText = query;
    m_responses.clear();
    m_completed = false;
    m_highestEntry = 0;
    m_entryCount = 0;
    // A query sent before the field list was complete must not have its
    // reply read as field names.
    m_fieldsPhase = false;
    m_skipping = false;
    m_full = false;
    m_lastFindMatched = false;
    QByteArray text = protocolBytes(query);
    // A line end would end the query early and send the rest as commands.
    text.replace('\r', ' ').replace('\n', ' ');
    setRequest(queryRequest(text));
    restart();
    updateAllViews(nullptr, PhoneLinesChanged{});
}

void CPhoneText::deleteContents()
{
    m_highestEntry = 0;
    m_entryCount = 0;
    m_findPosition = 0;
    m_lastFindMatched = false;
    m_responses.clear();
    m_fieldsPhase = true;
    m_skipping = false;
    m_full = false;
    setRequest(fieldRequest());
    updateAllViews(nullptr, PhoneCleared{});
}

bool CPhoneText::store(const QByteArray &line)
{
    if (m_responses.size() >= MaxLines) {
        m_full = true;
        return false;
    }
    m_responses.append(line.left(MaxLineLength));
    return true;
}

void CPhoneText::ProcessData()
{
    if (m_full) {
        m_reply.clear();
        return;
    }
    if (m_skipping) {
        // The beginning of an over-long line is kept; the rest until its
        // line end goes.
        const qsizetype end = lineEndFrom(m_reply, MaxLineLength);
        if (end < 0) {
            m_reply.truncate(MaxLineLength);
            return;
        }
        m_reply.remove(MaxLineLength, end - MaxLineLength);
        m_skipping = false;
    }

    const bool wasFull = m_full;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype end = lineEndFrom(m_reply, pos);
        if (end < 0)
            break;
        const QByteArray line = m_reply.mid(pos, end - pos);
        pos = end;
        while (pos < m_reply.size() && (m_reply[pos] == '\r' || m_reply[pos] == '\n'))
            ++pos;

        const qsizetype firstColon = line.indexOf(':');
        if (firstColon < 0)
            continue;
        if (line.indexOf(":Ok.", 1) > 0) {
            // The end of the reply; whatever follows it is not looked at.
            m_completed = true;
            pos = m_reply.size();
            break;
        }
        if (m_fieldsPhase && !line.contains("Lookup"))
            continue;
        const qsizetype secondColon = line.indexOf(':', firstColon + 1);
        QByteArray text;
        if (secondColon >= 0) {
            const int entry = leadingNumber(QByteArrayView(line).sliced(firstColon + 1, secondColon - firstColon - 1));
            if (!m_fieldsPhase && entry > 0 && entry > m_highestEntry) {
                if (!store(EntrySeparator))
                    break;
                m_highestEntry = entry;
                ++m_entryCount;
            }
            text = line.mid(secondColon + 1);
            if (m_fieldsPhase) {
                const qsizetype nameEnd = text.indexOf(':');
                if (nameEnd >= 0)
                    text.truncate(nameEnd);
            }
        } else {
            text = line.mid(firstColon + 1);
        }
        if (!store(text))
            break;
    }
    m_reply.remove(0, pos);
    if (m_full) {
        // The rest of the reply would be lost anyway: end the transfer.
        m_reply.clear();
        m_completed = true;
    } else if (m_reply.size() > MaxLineLength) {
        m_reply.truncate(MaxLineLength);
        m_skipping = true;
    }

    showReceived();
    updateAllViews(nullptr, PhoneLinesChanged{});
    if (m_full && !wasFull)
        updateAllViews(nullptr, PhoneListFull{});
    // After the views have taken the field names.
    if (m_fieldsPhase && m_completed)
        m_fieldsPhase = false;
}

void CPhoneText::showReceived()
{
    if (m_responses.isEmpty())
        return;
    // Entries are counted as they come: a server's entry numbers may skip
    // or run to the largest int.
    QString text = m_fieldsPhase
                       ? QCoreApplication::translate("CPhoneText", "Received %1 fields").arg(m_responses.size())
                       : QCoreApplication::translate("CPhoneText", "Received %1 responses").arg(m_entryCount);
    if (m_full)
        //: %1 is "Received ... responses" (or fields)
        text = QCoreApplication::translate("CPhoneText", "%1 ... cut off at %2 lines").arg(text, QString::number(MaxLines));
    else if (m_completed)
        //: %1 is "Received ... responses" (or fields)
        text = QCoreApplication::translate("CPhoneText", "%1 ... done").arg(text);
    statusText(text);
}

void CPhoneText::TransferComplete()
{
    m_completed = true;
    updateAllViews(nullptr, PhoneLinesChanged{});
    m_responses.squeeze();
}

void CPhoneText::FindText(const QString &pattern, bool down, bool matchCase, bool)
{
    CBoolSearch search(m_services);
    search.setCaseSensitive(matchCase);
    if (!search.Parse(pattern))
        return;
    const int count = responseCount();
    if (m_findPosition >= count)
        m_findPosition = 0;
    else if (m_findPosition < 0)
        m_findPosition = count - 1;

    const int step = down ? 1 : -1;
    int i = m_findPosition;
    // The line found last is not found again, at line 0 too.
    if (i > 0 || m_lastFindMatched)
        i += step;
    for (; i >= 0 && i < count; i += step) {
        if (search.Match(shownText(m_responses.at(i)))) {
            m_findPosition = i;
            m_lastFindMatched = true;
            updateAllViews(nullptr, PhoneMatchFound{i});
            return;
        }
    }
    m_services.messageBox(QCoreApplication::translate("CPhoneText", "Text not found"), MsgIcon::None, MsgButtons::Ok, 0);
}

void CPhoneText::setFindPosition(int line)
{
    m_findPosition = line;
    m_lastFindMatched = false;
}

void CPhoneText::copyLines(const QList<int> &lines)
{
    if (!clipboardBegin())
        return;
    if (lines.isEmpty()) {
        for (const QByteArray &line : std::as_const(m_responses))
            clipboardAddLine(line);
    } else {
        for (int i : lines)
            if (i >= 0 && i < m_responses.size())
                clipboardAddLine(m_responses.at(i));
    }
    clipboardEnd();
}

void CPhoneText::OnUpdateCopy(CommandState &state) { state.enabled = m_completed && !m_responses.isEmpty(); }

bool CPhoneText::onCommand(int id)
{
    if (id == Cmd::EditCopy) {
        updateAllViews(nullptr, PhoneCopyRequested{});
        return true;
    }
    return CTarnwickDoc::onCommand(id);
}

bool CPhoneText::onUpdateCommand(int id, CommandState &state)
{
    if (id == Cmd::FilePrint) {
        OnUpdateCopy(state);
        return true;
    }
    return CTarnwickDoc::onUpdateCommand(id, state);
}
