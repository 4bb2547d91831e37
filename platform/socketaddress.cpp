#include "platform/socketaddress.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>

SocketAddress SocketAddress::fromSockaddr(const sockaddr *sa, socklen_t length)
{
    SocketAddress address;
    if (!sa)
        return address;
    // Only the two families we can connect to; a short or foreign structure
    // stays invalid rather than being read past its end.
    if (sa->sa_family == AF_INET && length >= socklen_t(sizeof(sockaddr_in))) {
        std::memcpy(&address.m_storage, sa, sizeof(sockaddr_in));
        address.m_length = sizeof(sockaddr_in);
    } else if (sa->sa_family == AF_INET6 && length >= socklen_t(sizeof(sockaddr_in6))) {
        std::memcpy(&address.m_storage, sa, sizeof(sockaddr_in6));
        address.m_length = sizeof(sockaddr_in6);
    }
    return address;
}

int SocketAddress::family() const
{
    return isValid() ? m_storage.ss_family : AF_UNSPEC;
}

quint16 SocketAddress::port() const
{
    if (family() == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in *>(&m_storage)->sin_port);
    if (family() == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 *>(&m_storage)->sin6_port);
    return 0;
}

void SocketAddress::setPort(quint16 port)
{
    if (family() == AF_INET)
        reinterpret_cast<sockaddr_in *>(&m_storage)->sin_port = htons(port);
    else if (family() == AF_INET6)
        reinterpret_cast<sockaddr_in6 *>(&m_storage)->sin6_port = htons(port);
}

QString SocketAddress::toString() const
{
    char text[INET6_ADDRSTRLEN] = {};
    if (family() == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(&m_storage)->sin_addr, text, sizeof text);
    else if (family() == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 *>(&m_storage)->sin6_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

bool SocketAddress::operator==(const SocketAddress &other) const
{
    if (family() != other.family() || port() != other.port())
        return false;
    if (family() == AF_INET) {
        const auto *a = reinterpret_cast<const sockaddr_in *>(&m_storage);
        const auto *b = reinterpret_cast<const sockaddr_in *>(&other.m_storage);
        return a->sin_addr.s_addr == b->sin_addr.s_addr;
    }
    if (family() == AF_INET6) {
        const auto *a = reinterpret_cast<const sockaddr_in6 *>(&m_storage);
        const auto *b = reinterpret_cast<const sockaddr_in6 *>(&other.m_storage);
        return std::memcmp(&a->sin6_addr, &b->sin6_addr, sizeof a->sin6_addr) == 0
            && a->sin6_scope_id == b->sin6_scope_id;
    }
    return true;   // both invalid
}
