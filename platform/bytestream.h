#pragma once
// The transport a transaction talks through: a connected byte stream with
// the sockets layer's calls and events. Its events arrive at the sockets
// layer's sink under handle(), whatever runs beneath, so the connection
// steps never learn which transport carries them.
#include <QString>

#include "platform/socketaddress.h"
#include "platform/sockets.h"
#include "platform/tlsanswer.h"

class ByteStream {
public:
    virtual ~ByteStream() = default;

    // A fresh socket in place of any earlier one; false, with lastError
    // set, when none can be made.
    virtual bool open() = 0;
    virtual SocketHandle handle() const = 0;
    virtual int select(int events) = 0;
    // SocketError with lastError 10035 while the connection is being made.
    virtual int connect(const SocketAddress &peer) = 0;
    virtual int send(const char *data, int length) = 0;
    virtual int recv(char *buffer, int length) = 0;
    virtual void close() = 0;
    virtual int lastError() const = 0;
    virtual int receiveBufferSize(int *size) = 0;
    virtual int sendBufferSize(int *size) = 0;
    // How the bytes travel once connected, for the status line: empty for
    // plain text, "TLS 1.3" and so on for a secure session, with a word on
    // the certificate when one out of date was trusted.
    virtual QString protocolName() const { return {}; }
};

// The sockets layer as it is, but for the first bytes of the reply: a TLS
// server's answer to a plain request ends the stream with TlsAnswered
// instead of reaching the reader as the reply.
class PlainStream final : public ByteStream {
public:
    explicit PlainStream(AsyncSockets &sockets) : m_sockets(sockets) {}
    ~PlainStream() override { close(); }

    bool open() override;
    SocketHandle handle() const override { return m_socket; }
    int select(int events) override { return m_sockets.asyncSelect(m_socket, events); }
    int connect(const SocketAddress &peer) override
    {
        m_error = 0;
        return m_sockets.connect(m_socket, peer);
    }
    int send(const char *data, int length) override
    {
        m_error = 0;
        return m_sockets.send(m_socket, data, length);
    }
    int recv(char *buffer, int length) override;
    void close() override;
    int lastError() const override { return m_error ? m_error : m_sockets.lastError(); }
    int receiveBufferSize(int *size) override { return m_sockets.receiveBufferSize(m_socket, size); }
    int sendBufferSize(int *size) override { return m_sockets.sendBufferSize(m_socket, size); }

private:
    int fail(int error)
    {
        m_error = error;
        return SocketError;
    }

    AsyncSockets &m_sockets;
    SocketHandle m_socket = InvalidSocket;
    int m_error = 0;
    TlsAnswerCheck m_check;
    // How the reply ended while its first bytes were held: 0 for a close,
    // else the receive's error.
    bool m_ended = false;
    int m_endError = 0;
};
