#include "platform/resolver.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cerrno>
#include <mutex>
#include <netdb.h>
#include <string>
#include <thread>

#include "platform/socketerrors.h"

namespace {

// Longest name worth asking the system about; DNS itself stops at 253.
constexpr qsizetype kMaxHostLength = 1024;

const QEvent::Type kLookupResultEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

struct LookupResultEvent : QEvent {
    LookupResultEvent(Resolver::Done d, int e, QList<SocketAddress> a)
        : QEvent(kLookupResultEvent), done(std::move(d)), error(e), addresses(std::move(a)) {}
    Resolver::Done done;
    int error;
    QList<SocketAddress> addresses;
};

// Lives on the resolver's thread and runs the callbacks there.
class LookupReceiver : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() != kLookupResultEvent)
            return QObject::event(e);
        auto *result = static_cast<LookupResultEvent *>(e);
        Resolver::Done done = std::move(result->done);
        if (done)
            done(result->error, result->addresses);
        return true;
    }
};

void resolveBlocking(const std::string &host, int *error, QList<SocketAddress> *addresses)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // No AI_ADDRCONFIG: glibc ignores loopback when applying it, so on a
    // machine with only loopback "localhost" would fail. The sorting of the
    // answers already puts unreachable families last.
    addrinfo *list = nullptr;
    const int code = getaddrinfo(host.c_str(), nullptr, &hints, &list);
    const int savedErrno = errno;
    if (code != 0) {
        *error = socketErrorFromGai(code, savedErrno);
        return;
    }
    for (addrinfo *ai = list; ai; ai = ai->ai_next) {
        const SocketAddress address = SocketAddress::fromSockaddr(ai->ai_addr, ai->ai_addrlen);
        if (address.isValid() && !addresses->contains(address))
            addresses->append(address);
    }
    freeaddrinfo(list);
    // The addresses are tried in this order, and most servers that listen
    // on one family listen on IPv4: put those first, as the classic
    // IPv4-only lookup did, so a dead IPv6 route costs no wait where IPv4
    // would have answered.
    std::stable_partition(addresses->begin(), addresses->end(),
                          [](const SocketAddress &a) { return a.family() == AF_INET; });
    *error = addresses->isEmpty() ? int(SockErr::NoData) : int(SockErr::NoError);
}

} // namespace

struct SystemResolver::Shared {
    std::mutex mutex;
    LookupReceiver *receiver = nullptr;   // null once the resolver is gone
};

SystemResolver::SystemResolver() : m_shared(std::make_shared<Shared>())
{
    m_shared->receiver = new LookupReceiver;
}

SystemResolver::~SystemResolver()
{
    LookupReceiver *receiver = nullptr;
    {
        std::lock_guard lock(m_shared->mutex);
        receiver = m_shared->receiver;
        m_shared->receiver = nullptr;
    }
    // Deleting the receiver also discards answers posted to it but not yet run.
    delete receiver;
}

int SystemResolver::lookup(const QByteArray &host, Done done)
{
    if (!QCoreApplication::instance())
        return SockErr::SysNotReady;
    std::string name;
    // A name with a NUL would be cut short by getaddrinfo and resolve as
    // something else; such names, and absurdly long ones, simply do not exist.
    const bool plausible = !host.isEmpty() && host.size() <= kMaxHostLength && !host.contains('\0');
    if (plausible)
        name = host.toStdString();
    try {
        std::thread([shared = m_shared, name = std::move(name), done = std::move(done)]() mutable {
            int error = SockErr::HostNotFound;
            QList<SocketAddress> addresses;
            if (!name.empty())
                resolveBlocking(name, &error, &addresses);
            std::lock_guard lock(shared->mutex);
            if (shared->receiver)
                QCoreApplication::postEvent(shared->receiver,
                                            new LookupResultEvent(std::move(done), error, std::move(addresses)));
        }).detach();
    } catch (const std::system_error &) {
        return SockErr::NoBufs;
    }
    return SockErr::NoError;
}

void TableResolver::addHost(const QByteArray &host, const QList<SocketAddress> &addresses)
{
    m_failures.remove(host.toLower());
    m_hosts.insert(host.toLower(), addresses);
}

void TableResolver::addFailure(const QByteArray &host, int error)
{
    m_hosts.remove(host.toLower());
    m_failures.insert(host.toLower(), error);
}

int TableResolver::lookup(const QByteArray &host, Done done)
{
    const QByteArray key = host.toLower();
    ++m_counts[key];
    if (m_startError != 0)
        return m_startError;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return SockErr::SysNotReady;

    int error = SockErr::NoError;
    QList<SocketAddress> addresses;
    if (const auto hit = m_hosts.constFind(key); hit != m_hosts.cend()) {
        addresses = *hit;
        if (addresses.isEmpty())
            error = SockErr::NoData;
    } else {
        error = m_failures.value(key, SockErr::HostNotFound);
    }
    std::weak_ptr<int> alive = m_alive;
    QMetaObject::invokeMethod(
        app,
        [alive, done = std::move(done), error, addresses = std::move(addresses)]() {
            if (!alive.expired() && done)
                done(error, addresses);
        },
        Qt::QueuedConnection);
    return SockErr::NoError;
}
