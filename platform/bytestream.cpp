#include "platform/bytestream.h"

#include <cstring>

#include "platform/socketerrors.h"

bool PlainStream::open()
{
    close();
    m_check = {};
    m_ended = false;
    m_endError = 0;
    m_socket = m_sockets.socket();
    m_error = m_socket == InvalidSocket ? m_sockets.lastError() : 0;
    return m_socket != InvalidSocket;
}

void PlainStream::close()
{
    if (m_socket == InvalidSocket)
        return;
    m_sockets.asyncSelect(m_socket, 0);
    m_sockets.closeSocket(m_socket);
    m_socket = InvalidSocket;
}

int PlainStream::recv(char *buffer, int length)
{
    m_error = 0;
    if (m_check.verdict() == TlsAnswerCheck::Verdict::Plain && m_check.held().isEmpty())
        return m_sockets.recv(m_socket, buffer, length);
    // Everything the socket has is taken now, so that a close event, which
    // reads until nothing is left, meets the verdict and not a pause.
    while (m_check.verdict() == TlsAnswerCheck::Verdict::Undecided) {
        char chunk[4096];
        const int n = m_sockets.recv(m_socket, chunk, int(sizeof chunk));
        if (n > 0) {
            m_check.feed(QByteArrayView(chunk, n));
            continue;
        }
        if (n == SocketError) {
            const int error = m_sockets.lastError();
            if (error == SockErr::WouldBlock)
                return fail(error);
            m_endError = error;
        }
        m_ended = true;
        m_check.end();
    }
    if (m_check.verdict() == TlsAnswerCheck::Verdict::Tls) {
        // The stream is over: no later event may report it again while
        // the owner's message is up.
        m_sockets.asyncSelect(m_socket, 0);
        return fail(SockErr::TlsAnswered);
    }
    QByteArray &held = m_check.held();
    if (!held.isEmpty()) {
        const int n = int(qMin<qsizetype>(length, held.size()));
        std::memcpy(buffer, held.constData(), size_t(n));
        held.remove(0, n);
        return n;
    }
    if (m_ended)
        return m_endError ? fail(m_endError) : 0;
    return m_sockets.recv(m_socket, buffer, length);
}
