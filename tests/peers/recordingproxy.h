#pragma once
// A loopback proxy in front of a real server that keeps every byte the
// client sent, one entry per connection: what reached the wire, checked
// without changing what the server answers.
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// Forwards connections to a server and keeps what the client sent.
class RecordingProxy {
public:
    explicit RecordingProxy(quint16 target) : m_target(target)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(m_listener, 8);
        socklen_t len = sizeof a;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~RecordingProxy()
    {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    quint16 port() const { return m_port; }
    QList<QByteArray> requests()
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

private:
    void serve()
    {
        while (!m_stop) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return;
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(m_target);
            QByteArray sent;
            if (::connect(server, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0)
                pump(client, server, sent);
            ::close(server);
            ::close(client);
            QMutexLocker lock(&m_mutex);
            m_requests.append(sent);
        }
    }
    static void pump(int client, int server, QByteArray &sent)
    {
        pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        char buffer[16384];
        bool clientOpen = true;
        for (;;) {
            fds[0].events = clientOpen ? POLLIN : 0;
            if (::poll(fds, 2, 10000) <= 0)
                return;
            if (clientOpen && (fds[0].revents & (POLLIN | POLLHUP))) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    clientOpen = false;
                    ::shutdown(server, SHUT_WR);
                } else {
                    sent.append(buffer, n);
                    ::send(server, buffer, size_t(n), MSG_NOSIGNAL);
                }
            }
            if (fds[1].revents & (POLLIN | POLLHUP)) {
                const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
                if (n <= 0)
                    return;
                ::send(client, buffer, size_t(n), MSG_NOSIGNAL);
            }
        }
    }

    quint16 m_target;
    quint16 m_port = 0;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    QMutex m_mutex;
    QList<QByteArray> m_requests;
};
