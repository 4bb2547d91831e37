#pragma once
#include <QByteArray>
#include <QString>
#include <sys/socket.h>

// An IPv4 or IPv6 peer address with its port.
class SocketAddress {
public:
    SocketAddress() = default;
    static SocketAddress fromSockaddr(const sockaddr *sa, socklen_t length);

    bool isValid() const { return m_length > 0; }
    int family() const;
    quint16 port() const;
    void setPort(quint16 port);
    QString toString() const;   // "127.0.0.1" or "::1", without the port

    const sockaddr *data() const { return reinterpret_cast<const sockaddr *>(&m_storage); }
    socklen_t length() const { return m_length; }
    bool operator==(const SocketAddress &other) const;

private:
    sockaddr_storage m_storage{};
    socklen_t m_length = 0;
};
