#include "core/replyframing.h"

#include <cstring>

namespace {

constexpr char EndLine[] = "\r\n.\r\n";
constexpr int EndLineSize = 5;
// The longest beginning waited for as a header; every header form is far
// shorter ("+4294967295").
constexpr qsizetype HeaderWait = 32;

// True while the reply is a beginning that a header line could still grow
// from: a '+' or "--" start whose line end has not fully arrived (a CR as
// the last byte may still get its LF), and short.
bool headerMayFollow(const QByteArray &reply)
{
    if (reply.size() >= HeaderWait || !(reply.startsWith('+') || reply == "-" || reply.startsWith("--")))
        return false;
    const qsizetype lf = reply.indexOf('\n');
    const qsizetype cr = reply.indexOf('\r');
    if (lf < 0 && cr < 0)
        return true;
    return lf < 0 && cr == reply.size() - 1;
}

bool allDigits(QByteArrayView text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

void ReplyFraming::reset(quint64 expectedSize)
{
    m_mode = expectedSize != 0 ? ReplyMode::ExpectedSize : ReplyMode::Plain;
    m_settled = false;
    m_serverError = false;
    m_errorEndsWithEndLine = false;
    m_reset = false;
    m_received = 0;
    m_expected = expectedSize;
    m_head.clear();
    std::memcpy(m_tail, EndLine, 2);
    m_tailSize = 2;
}

void ReplyFraming::settle()
{
    m_settled = true;
    const qsizetype cr = m_head.indexOf('\r');
    const qsizetype lf = m_head.indexOf('\n');
    const qsizetype end = (cr < 0) ? lf : (lf < 0 ? cr : qMin(cr, lf));
    // A line longer than a header is waited for is content however TCP cut
    // it: in one chunk or in several, the reply must read the same.
    if (end < 0 || end >= HeaderWait)
        return;
    // Only the one line end that closes the header goes with it: an empty
    // first line of the content is content, and counts toward a length.
    const qsizetype headerLength = (m_head.at(end) == '\r' && end + 1 < m_head.size() && m_head.at(end + 1) == '\n')
                                       ? end + 2
                                       : end + 1;
    const QByteArrayView head = QByteArrayView(m_head).first(end);
    if (head == "+-1") {
        m_mode = ReplyMode::DotTerminated;
    } else if (head == "+-2") {
        m_mode = ReplyMode::UntilClose;
    } else if (head.startsWith('+') && allDigits(head.sliced(1))) {
        bool ok = false;
        const quint64 size = head.sliced(1).toULongLong(&ok);
        // A header too large for the item's size field leaves the reply to
        // end at close. A header of 0 announces nothing to wait for either.
        const bool fits = ok && size <= 0xffffffffu;
        m_expected = fits ? size : 0;
        m_mode = fits ? ReplyMode::LengthHeader : ReplyMode::Plain;
    } else if (head == "--1" || head == "--2") {
        // "--2" is the form of the error reply that ends at close; it is an
        // error all the same and must not reach the document's contents.
        m_serverError = true;
        m_errorEndsWithEndLine = head == "--1";
    } else {
        return;
    }
    m_head.remove(0, headerLength);
}

QByteArrayView ReplyFraming::count(QByteArrayView content)
{
    // What a server sends past the length it announced is not the item's.
    if (m_mode == ReplyMode::LengthHeader && m_expected != 0) {
        const quint64 room = m_expected - qMin(m_expected, m_received);
        if (quint64(content.size()) > room)
            content = content.first(qsizetype(room));
    }
    m_received += quint64(content.size());
    // The estimate of a size known beforehand was wrong: no progress then.
    if (m_expected != 0 && 2 * m_expected < m_received)
        m_expected = 0;

    const int fresh = int(qMin<qsizetype>(content.size(), EndLineSize));
    const int keep = qMin(m_tailSize, EndLineSize - fresh);
    if (fresh == 0)
        return content;   // an empty view may have no data at all
    std::memmove(m_tail, m_tail + m_tailSize - keep, size_t(keep));
    std::memcpy(m_tail + keep, content.data() + content.size() - fresh, size_t(fresh));
    m_tailSize = keep + fresh;
    return content;
}

QByteArrayView ReplyFraming::take(QByteArrayView chunk)
{
    if (m_settled) {
        if (!m_head.isEmpty())
            m_head.clear();   // its content was taken with the last chunk
        if (ended() && m_mode == ReplyMode::LengthHeader)
            return {};
        return count(chunk);
    }
    // A header line that TCP split is waited for, so that it never lands in
    // the content.
    m_head.append(chunk);
    if (headerMayFollow(m_head))
        return {};
    settle();
    return count(QByteArrayView(m_head));
}

QByteArrayView ReplyFraming::close()
{
    if (m_settled || m_head.isEmpty())
        return {};
    // The reply ended inside what looked like the start of a header: it was
    // content after all.
    m_settled = true;
    return count(QByteArrayView(m_head));
}

bool ReplyFraming::ended() const
{
    if (m_mode == ReplyMode::LengthHeader)
        return m_expected != 0 && m_received >= m_expected;
    const bool endLine = m_tailSize == EndLineSize && std::memcmp(m_tail, EndLine, EndLineSize) == 0;
    if (m_serverError)
        return m_errorEndsWithEndLine && endLine;
    return m_mode == ReplyMode::DotTerminated && m_endLineEnds && endLine;
}

bool ReplyFraming::cutShort() const
{
    return m_reset || (m_mode == ReplyMode::LengthHeader && m_expected != 0 && m_received < m_expected);
}

QString ReplyFraming::progressText() const
{
    if (m_expected == 0 || m_received == 0)
        return {};
    const quint64 permille = m_received * 1000 / m_expected;
    return QStringLiteral("%1.%2%").arg(permille / 10).arg(permille % 10);
}
