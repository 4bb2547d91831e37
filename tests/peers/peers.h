#pragma once
// Where the real Gopher servers of this test run listen, as scripts/peers.sh
// wrote it. Tests that need them skip when the file is missing:
//
//     const Peers peers = Peers::load();
//     if (!peers.ok)
//         QSKIP(qPrintable(peers.error));
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

struct Peers {
    quint16 pygopherd = 0;
    quint16 gophernicus = 0;
    QString root;       // the served copy of the content tree
    bool ok = false;
    QString error;      // why ok is false

    static Peers load()
    {
        Peers peers;
        const QString path = qEnvironmentVariable("TARNWICK_PEERS_ENV");
        if (path.isEmpty()) {
            peers.error = QStringLiteral("TARNWICK_PEERS_ENV is not set");
            return peers;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            peers.error = QStringLiteral("no peers file %1 (is the peers fixture running?)").arg(path);
            return peers;
        }
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            const qsizetype eq = line.indexOf('=');
            if (eq <= 0)
                continue;
            const QByteArray key = line.left(eq);
            const QByteArray value = line.mid(eq + 1);
            if (key == "PYGOPHERD_PORT")
                peers.pygopherd = value.toUShort();
            else if (key == "GOPHERNICUS_PORT")
                peers.gophernicus = value.toUShort();
            else if (key == "PEERS_ROOT")
                peers.root = QString::fromLocal8Bit(value);
        }
        peers.ok = peers.pygopherd && peers.gophernicus && !peers.root.isEmpty();
        if (!peers.ok)
            peers.error = QStringLiteral("incomplete peers file %1").arg(path);
        return peers;
    }

    // The content file the servers serve, for byte-exact comparisons.
    QString contentPath(const QString &relative) const { return root + QLatin1Char('/') + relative; }
};

// The reference: a blocking fetch from 127.0.0.1 with nothing of ours in
// between (at most 64 MB, 10 s without data ends it).
inline QByteArray peerBlockingFetch(quint16 port, const QByteArray &request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray reply;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&peer), sizeof peer) == 0
        && ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0 && reply.size() <= 64 * 1024 * 1024)
            reply.append(buffer, n);
    }
    ::close(fd);
    return reply;
}

// A file of the served content tree.
inline QByteArray peerContentFile(const Peers &peers, const QString &relative)
{
    QFile file(peers.contentPath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
