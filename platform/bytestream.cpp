#include "platform/bytestream.h"

bool PlainStream::open()
{
    close();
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
