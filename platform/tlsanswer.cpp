#include "platform/tlsanswer.h"

namespace {
constexpr int kHeader = 5;
constexpr int kAlert = 0x15;
constexpr int kHandshake = 0x16;
// The largest record a peer may send, and how many of them are held: a
// server that goes on sending records is not a Gopher server.
constexpr int kMaxRecord = 16 * 1024 + 2048;
constexpr qsizetype kMaxHeld = 2 * (kHeader + kMaxRecord);
}

TlsAnswerCheck::Verdict TlsAnswerCheck::feed(QByteArrayView bytes)
{
    if (m_verdict != Verdict::Undecided)
        return m_verdict;
    m_held.append(bytes);
    return m_verdict = check();
}

TlsAnswerCheck::Verdict TlsAnswerCheck::end()
{
    if (m_verdict != Verdict::Undecided)
        return m_verdict;
    // check() left it undecided only when every record so far is whole or
    // its header sound; whole ones are the answer, a cut one is not.
    qsizetype at = 0;
    while (at + kHeader <= m_held.size())
        at += kHeader + ((quint8(m_held[at + 3]) << 8) | quint8(m_held[at + 4]));
    m_verdict = !m_held.isEmpty() && at == m_held.size() ? Verdict::Tls : Verdict::Plain;
    return m_verdict;
}

TlsAnswerCheck::Verdict TlsAnswerCheck::check()
{
    if (m_held.size() > kMaxHeld)
        return Verdict::Plain;
    qsizetype at = 0;
    while (at < m_held.size()) {
        const qsizetype left = m_held.size() - at;
        const int type = quint8(m_held[at]);
        if (type != kAlert && type != kHandshake)
            return Verdict::Plain;
        if (left > 1 && quint8(m_held[at + 1]) != 0x03)
            return Verdict::Plain;
        if (left > 2 && quint8(m_held[at + 2]) > 0x04)
            return Verdict::Plain;
        if (left < kHeader)
            return Verdict::Undecided;
        const int length = (quint8(m_held[at + 3]) << 8) | quint8(m_held[at + 4]);
        // An alert in the clear is two bytes: level and description.
        if (length == 0 || length > kMaxRecord || (type == kAlert && length != 2))
            return Verdict::Plain;
        if (type == kAlert && left > kHeader && quint8(m_held[at + kHeader]) != 1 && quint8(m_held[at + kHeader]) != 2)
            return Verdict::Plain;
        at += kHeader + length;
    }
    return Verdict::Undecided;
}
