#include "app/singleinstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/filelocator.h"
#include "core/bookmark.h"
#include "core/itemurl.h"

namespace {
const QByteArray kHeader = QByteArrayLiteral("TARNWICK-OPEN 1\n");
const QByteArray kLeftOut = QByteArrayLiteral("LEFT-OUT ");
// More than any command line holds.
constexpr int kMaxLeftOutDigits = 9;

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Both ends ask the kernel who is on the other side: a socket file's mode
// alone can be changed by its owner, the peer's credentials cannot.
bool peerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer
           && peer.uid == ::geteuid();
}

bool isPrivateDirectory(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
           && (st.st_mode & 077) == 0;
}

// Made when missing; refused when someone else made it, or made it open to
// others, or put a link in its place.
QByteArray privateDirectory(const QByteArray &path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateDirectory(path) ? path : QByteArray();
}

QByteArray runtimeDirectory()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && isPrivateDirectory(runtime)) {
        const QByteArray dir = privateDirectory(runtime + "/tarnwick");
        if (!dir.isEmpty())
            return dir;
    }
    return privateDirectory(QFile::encodeName(QDir::tempPath()) + "/tarnwick-" + QByteArray::number(::geteuid()));
}

bool fillAddress(const QByteArray &path, sockaddr_un *address)
{
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Waits for the descriptor until the deadline; false on a timeout or error.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int left = int(qMax<qint64>(0, deadline.remainingTime()));
        const int ready = ::poll(&p, 1, left);
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}
} // namespace

namespace InstanceMessage {

bool urlAcceptable(QByteArrayView url)
{
    if (url.isEmpty() || url.size() > MaxUrlBytes)
        return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return false;
    }
    CBookmark item;
    return parseUrl(url, item);
}

QByteArray encode(const QList<QByteArray> &urls, int leftOut)
{
    QByteArray message = kHeader;
    for (const QByteArray &url : urls)
        message += url + '\n';
    if (leftOut > 0)
        message += kLeftOut + QByteArray::number(leftOut) + '\n';
    return message + '\n';
}

Status decode(QByteArrayView bytes, QList<QByteArray> *urls, int *leftOut)
{
    if (bytes.size() > MaxMessageBytes)
        return Status::Invalid;
    if (bytes.size() < kHeader.size())
        return QByteArrayView(kHeader).startsWith(bytes) ? Status::Incomplete : Status::Invalid;
    if (!bytes.startsWith(kHeader))
        return Status::Invalid;
    QList<QByteArray> found;
    int left = 0;
    qsizetype start = kHeader.size();
    for (;;) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            return bytes.size() - start > MaxUrlBytes ? Status::Invalid : Status::Incomplete;
        const QByteArrayView line = bytes.sliced(start, end - start);
        if (line.isEmpty()) {
            // Nothing may follow the end.
            if (end + 1 != bytes.size())
                return Status::Invalid;
            *urls = found;
            if (leftOut)
                *leftOut = left;
            return Status::Complete;
        }
        // The count is the last line before the end, and said once.
        if (left > 0)
            return Status::Invalid;
        if (line.startsWith(kLeftOut)) {
            const QByteArrayView digits = line.sliced(kLeftOut.size());
            bool ok = !digits.isEmpty() && digits.size() <= kMaxLeftOutDigits && digits.front() != '0';
            for (const char c : digits)
                ok = ok && c >= '0' && c <= '9';
            if (!ok)
                return Status::Invalid;
            left = digits.toInt();
            start = end + 1;
            continue;
        }
        if (found.size() == MaxUrls || !urlAcceptable(line))
            return Status::Invalid;
        found.append(line.toByteArray());
        start = end + 1;
    }
}

} // namespace InstanceMessage

namespace SingleInstance {

QString socketPath(const QString &configDir)
{
    QString key = configDir.isEmpty() ? FileLocator::userConfigHome() : configDir;
    key = QDir::cleanPath(QDir(key).absolutePath());
    if (const QString canonical = QFileInfo(key).canonicalFilePath(); !canonical.isEmpty())
        key = canonical;
    const QByteArray dir = runtimeDirectory();
    if (dir.isEmpty())
        return {};
    const QByteArray name = QCryptographicHash::hash(QFile::encodeName(key), QCryptographicHash::Sha1).toHex().left(16);
    const QByteArray path = dir + "/instance-" + name;
    sockaddr_un address;
    return fillAddress(path, &address) ? QFile::decodeName(path) : QString();
}

HandOff handOff(const QString &socketPath, const QList<QByteArray> &urls, int timeoutMs, int leftOut)
{
    sockaddr_un address;
    if (!fillAddress(QFile::encodeName(socketPath), &address))
        return HandOff::NotRunning;
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0)
        return HandOff::NotRunning;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        // A full queue means the program is there but busy.
        return errno == EAGAIN ? HandOff::NoAnswer : HandOff::NotRunning;
    if (!peerIsThisUser(fd.get()))
        return HandOff::NotRunning;

    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray message = InstanceMessage::encode(urls, leftOut);
    qsizetype sent = 0;
    while (sent < message.size()) {
        const ssize_t n = ::send(fd.get(), message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN && waitFor(fd.get(), POLLOUT, deadline))
            continue;
        return n < 0 && errno == EAGAIN ? HandOff::NoAnswer : HandOff::Refused;
    }

    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < 16) {
        char buffer[16];
        const ssize_t n = ::recv(fd.get(), buffer, sizeof buffer, 0);
        if (n > 0) {
            answer.append(buffer, n);
            continue;
        }
        if (n == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN || !waitFor(fd.get(), POLLIN, deadline))
            return errno == EAGAIN ? HandOff::NoAnswer : HandOff::Refused;
    }
    return answer == "OK\n" ? HandOff::Delivered : HandOff::Refused;
}

} // namespace SingleInstance

// One sender: its bytes until the message is whole, broken or late.
class InstanceServer::Connection : public QObject {
public:
    Connection(int fd, InstanceServer *server) : m_fd(fd), m_server(server), m_notifier(fd, QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &Connection::readSome);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { m_server->finish(this); });
        m_timer.start(server->m_timeoutMs);
    }
    ~Connection() override { close(); }

    void close()
    {
        m_notifier.setEnabled(false);
        m_timer.stop();
        if (m_fd.get() >= 0)
            ::close(m_fd.release());
    }

private:
    void readSome()
    {
        bool ended = false;
        for (;;) {
            char buffer[4096];
            const ssize_t n = ::read(m_fd.get(), buffer, sizeof buffer);
            if (n > 0) {
                m_bytes.append(buffer, n);
                if (m_bytes.size() > InstanceMessage::MaxMessageBytes)
                    break;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            ended = n == 0 || errno != EAGAIN;
            break;
        }
        QList<QByteArray> urls;
        int leftOut = 0;
        switch (InstanceMessage::decode(m_bytes, &urls, &leftOut)) {
        case InstanceMessage::Status::Complete:
            answer("OK\n");
            m_server->finish(this);
            QMetaObject::invokeMethod(
                m_server, [server = m_server, urls, leftOut] { emit server->openRequested(urls, leftOut); },
                Qt::QueuedConnection);
            return;
        case InstanceMessage::Status::Invalid:
            answer("ERR\n");
            m_server->finish(this);
            return;
        case InstanceMessage::Status::Incomplete:
            if (ended)
                m_server->finish(this);
            return;
        }
    }

    void answer(const char *text) { ::send(m_fd.get(), text, std::strlen(text), MSG_NOSIGNAL); }

    Descriptor m_fd;
    InstanceServer *m_server;
    QSocketNotifier m_notifier;
    QTimer m_timer;
    QByteArray m_bytes;
};

InstanceServer::InstanceServer(QObject *parent) : QObject(parent) {}

InstanceLock::~InstanceLock()
{
    // Closing lets the lock go. The file stays: removing it would let a
    // start that opened it just before lock a file nobody else can find.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool InstanceLock::tryLock(const QByteArray &path)
{
    if (m_fd >= 0)
        return false;
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // Who holds it, in the lines earlier versions wrote (process, program,
    // machine), so that one of them started later finds the holder gone
    // once it is. Written without a disk flush: the lock lives no longer
    // than this process, and the system lets go of it however the process
    // ends.
    const QByteArray holder = QByteArray::number(qint64(::getpid())) + '\n'
        + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n';
    const bool noted = ::ftruncate(fd, 0) == 0
        && ::write(fd, holder.constData(), size_t(holder.size())) == ssize_t(holder.size());
    Q_UNUSED(noted);   // the lock holds whether or not the lines were written
    m_fd = fd;
    return true;
}

InstanceServer::~InstanceServer()
{
    qDeleteAll(m_connections);
    if (m_fd >= 0) {
        delete m_notifier;
        ::close(m_fd);
        // Still ours: the lock is held until the member goes.
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

bool InstanceServer::listen(const QString &socketPath)
{
    if (m_fd >= 0)
        return false;
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address;
    if (!fillAddress(path, &address))
        return false;
    // The lock says who owns the name; the socket file alone cannot, since
    // a program that crashed leaves it behind.
    auto lock = std::make_unique<InstanceLock>();
    if (!lock->tryLock(QFile::encodeName(socketPath + QStringLiteral(".lock"))))
        return false;
    ::unlink(path.constData());
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0 || ::bind(fd.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return false;
    ::chmod(path.constData(), 0600);
    // Room for a burst of starts (a file manager opening many links) while
    // this program is busy in a step of its own.
    if (::listen(fd.get(), 4 * MaxConnections) != 0) {
        ::unlink(path.constData());
        return false;
    }
    m_fd = fd.release();
    m_path = socketPath;
    m_lock = std::move(lock);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InstanceServer::acceptConnections);
    return true;
}

void InstanceServer::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (!peerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        // The oldest has had the longest to speak: a start that is alive
        // has spoken by now, so the newest is more likely one.
        if (m_connections.size() >= MaxConnections)
            finish(m_connections.first());
        m_connections.append(new Connection(fd, this));
    }
}

void InstanceServer::finish(Connection *connection)
{
    if (!m_connections.removeOne(connection))
        return;
    connection->close();
    // Its notifier or timer is what called: it goes once that call returns.
    connection->deleteLater();
}
