#pragma once
// One running program per user and configuration directory. A second start
// hands its URLs to the running program through a local socket and ends, as
// browsers do; the running program opens them as new windows.
//
// The socket lives in a directory only its user can enter ($XDG_RUNTIME_DIR
// or a private one under the temporary directory), each side checks that
// the other runs as the same user, and the message is a short, bounded list
// of gopher URLs that the receiver checks before it opens anything:
//
//     TARNWICK-OPEN 1\n
//     gopher://host/1/path\n        (0 to MaxUrls lines)
//     LEFT-OUT 12\n                 (only when the start had more URLs)
//     \n                            (the end)
//
// answered by "OK\n", or "ERR\n" for a message that breaks any rule.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

namespace InstanceMessage {
inline constexpr int MaxUrls = 256;
inline constexpr int MaxUrlBytes = 4096;
// The header, every URL at its longest, the count of those left out and the
// line ends.
inline constexpr int MaxMessageBytes = 32 + MaxUrls * (MaxUrlBytes + 1) + 32 + 1;

// Only URLs that pass urlAcceptable; the caller filters. leftOut: how many
// more the start was given than it sends, so that the running program can
// say so too.
QByteArray encode(const QList<QByteArray> &urls, int leftOut = 0);

enum class Status { Incomplete, Complete, Invalid };
// Complete fills urls; a message that can no longer become valid (wrong
// header, a bad URL, too many or too long) is Invalid as soon as that shows.
Status decode(QByteArrayView bytes, QList<QByteArray> *urls, int *leftOut = nullptr);

// A gopher URL the first window would open: printable bytes (any above
// 127 too), a host and a port that is not 0.
bool urlAcceptable(QByteArrayView url);
}

namespace SingleInstance {
// The socket of the program that runs with this configuration directory
// (empty: the default one). Empty when no private directory can be had:
// then every start runs on its own.
QString socketPath(const QString &configDir);

enum class HandOff {
    Delivered,    // the running program took the URLs
    NotRunning,   // nobody listens: this start is the program
    Refused,      // the running program turned the message away
    NoAnswer,     // somebody listens but did not answer in time
};
// Plain POSIX, so that it runs before any Qt application object exists and
// a second start needs no display.
HandOff handOff(const QString &socketPath, const QList<QByteArray> &urls, int timeoutMs = 5000, int leftOut = 0);
}

// Who owns the socket name: a lock on a file beside the socket, held while
// this lives and let go by the system when the process ends, a crash too.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;
    // False when another holds it, or the file cannot be made.
    bool tryLock(const QByteArray &path);

private:
    int m_fd = -1;
};

// The running program's end of the socket.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject *parent = nullptr);
    ~InstanceServer() override;

    // Takes the name and listens. False when another program holds the
    // name (it is starting, or stopped answering) or the socket cannot be
    // made; this program then runs on its own.
    bool listen(const QString &socketPath);
    bool isListening() const { return m_fd >= 0; }

    // How long a connection may take to send its message. A start sends
    // at once; one that sends nothing only holds a place.
    void setConnectionTimeout(int ms) { m_timeoutMs = ms; }

    // Connections served at once. One more takes the place of the oldest,
    // so that idle ones never keep a real start from handing over.
    static constexpr int MaxConnections = 16;

signals:
    // Queued: the sender has had its answer and the socket is closed by
    // the time a window opens.
    void openRequested(const QList<QByteArray> &urls, int leftOut);

private:
    class Connection;
    void acceptConnections();
    void finish(Connection *connection);

    int m_fd = -1;
    int m_timeoutMs = 2000;
    QString m_path;
    std::unique_ptr<InstanceLock> m_lock;
    QSocketNotifier *m_notifier = nullptr;
    QList<Connection *> m_connections;
};
