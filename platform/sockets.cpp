#include "platform/sockets.h"

#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <arpa/inet.h>
#include <cerrno>
#include <deque>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <unordered_map>

#include "platform/socketerrors.h"

namespace {

const QEvent::Type kSocketEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// Beside the four socket event bits: a finished name lookup.
constexpr int kLookupKind = 0x100;
constexpr int kSelectableEvents = EventRead | EventWrite | EventConnect | EventClose;

// Finished lookups whose result nobody took are kept this long (counted in
// later finished lookups) and then forgotten, so abandoned results cannot
// pile up over a long session.
constexpr size_t kUntakenLookupsKept = 256;

// One queued notification. It carries no state of its own: delivery reads the
// socket's current state, so an event that became stale while queued can be
// recognised and dropped.
struct SocketEvent : QEvent {
    SocketEvent(quint16 h, quint32 g, int k) : QEvent(kSocketEventType), handle(h), generation(g), kind(k) {}
    quint16 handle;
    quint32 generation;
    int kind;
};

struct SocketEntry {
    int fd = -1;
    quint32 generation = 0;
    int family = AF_INET;
    int selected = 0;
    int queued = 0;              // event kinds posted and not yet delivered
    bool watched = false;        // registered with epoll

    enum class Link { Idle, Connecting, Connected } link = Link::Idle;
    bool connectDone = false;
    bool connectDelivered = false;
    int connectError = 0;

    bool writable = false;       // no send has found the buffer full since the last sign of room
    bool writeWanted = false;    // a write event is owed (after connect, after a blocked send)
    bool readable = false;       // data may be waiting
    bool awaitingRecv = false;   // a read event was delivered and recv has not been called since
    bool inReadEvent = false;    // its read event is being handled: a recv posts nothing until that returns
    bool peerClosed = false;
    bool closeDelivered = false;
    int closeError = 0;
    // Takes this socket's events in place of the sink: a stream that speaks
    // a protocol of its own over the socket.
    SocketEventSink *filter = nullptr;
    int pendingError = 0;        // taken from SO_ERROR; recv and send still owe it to the caller

    int receiveBufferSet = 0;    // kept to carry over when the descriptor changes family
    int sendBufferSet = 0;
};

struct LookupEntry {
    quint32 generation = 0;
    bool done = false;
    bool delivered = false;
    int error = 0;
    QList<SocketAddress> addresses;
};

template <typename IsLive>
quint16 allocateHandle(quint16 &counter, IsLive isLive)
{
    for (int attempt = 0; attempt < 65535; ++attempt) {
        counter = counter == 65535 ? 1 : quint16(counter + 1);
        if (!isLive(counter))
            return counter;
    }
    return 0;
}

quint64 epollKey(quint16 handle, quint32 generation)
{
    return (quint64(generation) << 16) | handle;
}

int pendingSocketError(int fd)
{
    int err = 0;
    socklen_t length = sizeof err;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &length) != 0)
        return errno;
    return err;
}

SocketsStartupData makeStartupData()
{
    SocketsStartupData data;
    data.version = 0x0101;
    data.highVersion = 0x0101;
    data.description = "Tarnwick sockets layer\nPOSIX sockets, IPv4 and IPv6\n";
    data.systemStatus = "Running";
    rlimit limit{};
    quint16 maxSockets = 1024;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0)
        maxSockets = limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > 65535 ? 65535 : quint16(limit.rlim_cur);
    data.maxSockets = maxSockets;
    data.maxDatagram = 65507;
    return data;
}

} // namespace

struct AsyncSockets::Private {
    AsyncSockets *owner = nullptr;
    SocketEventSink *sink = nullptr;
    std::unique_ptr<Resolver> resolver;
    SocketsStartupData startupData = makeStartupData();
    int lastError = 0;
    int injectedSocketError = 0;
    int injectedSendError = 0;
    int injectedRecvError = 0;

    int epollFd = -1;
    std::unique_ptr<QSocketNotifier> readiness;

    std::unordered_map<quint16, std::unique_ptr<SocketEntry>> sockets;
    std::unordered_map<quint16, LookupEntry> lookups;
    std::deque<std::pair<quint16, quint32>> untakenLookups;
    quint16 nextSocket = 0;
    quint16 nextLookup = 0;
    quint32 nextGeneration = 0;

    // Resolver callbacks hold a weak reference, so none reaches us after we are gone.
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    ~Private()
    {
        readiness.reset();
        closeAllSockets();
        if (epollFd >= 0)
            ::close(epollFd);
    }

    int fail(int error)
    {
        lastError = error;
        return SocketError;
    }

    SocketEntry *find(SocketHandle s)
    {
        const auto it = sockets.find(s);
        if (it == sockets.end()) {
            lastError = SockErr::NotSocket;
            return nullptr;
        }
        return it->second.get();
    }

    void closeAllSockets()
    {
        for (auto &[handle, entry] : sockets)
            ::close(entry->fd);
        sockets.clear();
    }

    void post(SocketEntry *entry, SocketHandle handle, int kind)
    {
        entry->queued |= kind;
        QCoreApplication::postEvent(owner, new SocketEvent(handle, entry->generation, kind));
    }

    // Posts every event whose condition holds, is selected and is not queued
    // already. Read comes before close so that a reader sees data first.
    void raise(SocketEntry *e, SocketHandle handle)
    {
        const int open = e->selected & ~e->queued;
        if (!open)
            return;
        if ((open & EventConnect) && e->connectDone && !e->connectDelivered)
            post(e, handle, EventConnect);
        if (e->link != SocketEntry::Link::Connected)
            return;
        if ((open & EventWrite) && e->writeWanted && e->writable)
            post(e, handle, EventWrite);
        if ((open & EventRead) && e->readable && !e->awaitingRecv)
            post(e, handle, EventRead);
        if ((open & EventClose) && e->peerClosed && !e->closeDelivered)
            post(e, handle, EventClose);
    }

    void markPeerClosed(SocketEntry *e, int error)
    {
        if (e->peerClosed)
            return;
        e->peerClosed = true;
        e->closeError = error;
    }

    bool watch(SocketEntry *e, SocketHandle handle)
    {
        if (e->watched)
            return true;
        // Edge-triggered: one registration for the socket's life and no
        // re-arming system call per chunk; the flags above remember the level.
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
        ev.data.u64 = epollKey(handle, e->generation);
        if (epoll_ctl(epollFd, EPOLL_CTL_ADD, e->fd, &ev) != 0)
            return false;
        e->watched = true;
        return true;
    }

    void drainReadiness()
    {
        epoll_event events[64];
        for (;;) {
            const int n = epoll_wait(epollFd, events, 64, 0);
            if (n < 0 && errno == EINTR)
                continue;
            for (int i = 0; i < n; ++i)
                onReadiness(events[i]);
            if (n < 64)
                return;
        }
    }

    void onReadiness(const epoll_event &ev)
    {
        const auto handle = quint16(ev.data.u64 & 0xffff);
        const auto generation = quint32(ev.data.u64 >> 16);
        const auto it = sockets.find(handle);
        if (it == sockets.end() || it->second->generation != generation)
            return;
        SocketEntry *e = it->second.get();
        const quint32 bits = ev.events;

        if (e->link == SocketEntry::Link::Connecting) {
            if (!(bits & (EPOLLOUT | EPOLLERR | EPOLLHUP)))
                return;
            const int err = pendingSocketError(e->fd);
            if (err == 0 && !(bits & EPOLLOUT))
                return;
            e->connectDone = true;
            e->connectDelivered = false;
            e->connectError = socketErrorFromErrno(err);
            if (err != 0) {
                e->link = SocketEntry::Link::Idle;
                raise(e, handle);
                return;
            }
            e->link = SocketEntry::Link::Connected;
            e->writable = true;
            e->writeWanted = true;
        }
        if (e->link != SocketEntry::Link::Connected)
            return;

        if (bits & EPOLLOUT)
            e->writable = true;
        if (bits & EPOLLERR) {
            const int err = pendingSocketError(e->fd);
            if (err != 0) {
                e->pendingError = socketErrorFromErrno(err);
                markPeerClosed(e, e->pendingError);
            }
        }
        if (bits & (EPOLLRDHUP | EPOLLHUP))
            markPeerClosed(e, e->pendingError);
        if (e->peerClosed) {
            // At end of stream the socket always polls readable; only real
            // data deserves a read event beside the close event.
            int waiting = 0;
            e->readable = ioctl(e->fd, FIONREAD, &waiting) == 0 && waiting > 0;
        } else if (bits & EPOLLIN) {
            e->readable = true;
        }
        raise(e, handle);
    }

    void deliver(const SocketEvent &ev)
    {
        if (ev.kind == kLookupKind) {
            deliverLookup(ev);
            return;
        }
        const auto it = sockets.find(ev.handle);
        if (it == sockets.end() || it->second->generation != ev.generation)
            return;
        SocketEntry *e = it->second.get();
        e->queued &= ~ev.kind;
        SocketEventSink *const target = e->filter ? e->filter : sink;
        if (!(e->selected & ev.kind) || !target)
            return;
        // The sink may close the socket or run a nested loop: e is not
        // touched after the call.
        switch (ev.kind) {
        case EventConnect:
            if (e->connectDelivered)
                return;
            e->connectDelivered = true;
            target->connectEvent(ev.handle, e->connectError);
            return;
        case EventWrite:
            if (!e->writeWanted || !e->writable)
                return;   // a send blocked again while this was queued; the next edge brings another
            e->writeWanted = false;
            target->writeEvent(ev.handle, 0);
            return;
        case EventRead: {
            if (!e->readable || e->awaitingRecv)
                return;   // drained while queued
            e->awaitingRecv = true;
            // A reader that drains the socket in one go would otherwise post
            // (and wake the loop for) an event per full read it makes.
            e->inReadEvent = true;
            target->readEvent(ev.handle, EventRead, 0);
            const auto again = sockets.find(ev.handle);
            if (again == sockets.end() || again->second->generation != ev.generation)
                return;
            again->second->inReadEvent = false;
            raise(again->second.get(), ev.handle);
            return;
        }
        case EventClose:
            if (e->closeDelivered)
                return;
            e->closeDelivered = true;
            target->readEvent(ev.handle, EventClose, e->closeError);
            return;
        default:
            return;
        }
    }

    void lookupFinished(LookupHandle handle, quint32 generation, int error, const QList<SocketAddress> &addresses)
    {
        const auto it = lookups.find(handle);
        if (it == lookups.end() || it->second.generation != generation || it->second.done)
            return;
        LookupEntry &entry = it->second;
        entry.done = true;
        entry.error = error;
        if (error == 0)
            entry.addresses = addresses;
        if (error == 0 && entry.addresses.isEmpty())
            entry.error = SockErr::NoData;
        QCoreApplication::postEvent(owner, new SocketEvent(handle, generation, kLookupKind));
    }

    void deliverLookup(const SocketEvent &ev)
    {
        const auto it = lookups.find(ev.handle);
        if (it == lookups.end() || it->second.generation != ev.generation || it->second.delivered)
            return;
        LookupEntry &entry = it->second;
        entry.delivered = true;
        const int error = entry.error;
        forgetOldUntakenLookups();
        untakenLookups.emplace_back(ev.handle, ev.generation);
        if (sink)
            sink->lookupDone(ev.handle, error);
    }

    void forgetOldUntakenLookups()
    {
        while (untakenLookups.size() >= kUntakenLookupsKept) {
            const auto [handle, generation] = untakenLookups.front();
            untakenLookups.pop_front();
            const auto it = lookups.find(handle);
            if (it != lookups.end() && it->second.generation == generation && it->second.delivered)
                lookups.erase(it);
        }
    }

    // The socket changes family before its first connect; the handle and the
    // buffer sizes the caller chose stay.
    int replaceDescriptor(SocketEntry *e, int family)
    {
        const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
        if (fd < 0)
            return socketErrorFromErrno(errno);
        if (e->receiveBufferSet > 0)
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &e->receiveBufferSet, sizeof e->receiveBufferSet);
        if (e->sendBufferSet > 0)
            setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &e->sendBufferSet, sizeof e->sendBufferSet);
        ::close(e->fd);   // also ends its epoll registration
        e->fd = fd;
        e->family = family;
        e->watched = false;
        return 0;
    }

    int bufferSize(SocketHandle s, int option, int *size)
    {
        SocketEntry *e = find(s);
        if (!e)
            return SocketError;
        if (!size)
            return fail(SockErr::Fault);
        int value = 0;
        socklen_t length = sizeof value;
        if (getsockopt(e->fd, SOL_SOCKET, option, &value, &length) != 0)
            return fail(socketErrorFromErrno(errno));
        *size = value;
        return 0;
    }

    int setBufferSize(SocketHandle s, int option, int size)
    {
        SocketEntry *e = find(s);
        if (!e)
            return SocketError;
        if (size < 0)
            return fail(SockErr::Invalid);
        if (setsockopt(e->fd, SOL_SOCKET, option, &size, sizeof size) != 0)
            return fail(socketErrorFromErrno(errno));
        (option == SO_RCVBUF ? e->receiveBufferSet : e->sendBufferSet) = size;
        return 0;
    }
};

AsyncSockets::AsyncSockets(SocketEventSink *sink, std::unique_ptr<Resolver> resolver)
    : d(std::make_unique<Private>())
{
    d->owner = this;
    d->sink = sink;
    d->resolver = resolver ? std::move(resolver) : std::make_unique<SystemResolver>();
    d->epollFd = epoll_create1(EPOLL_CLOEXEC);
    if (d->epollFd >= 0) {
        d->readiness = std::make_unique<QSocketNotifier>(d->epollFd, QSocketNotifier::Read);
        QObject::connect(d->readiness.get(), &QSocketNotifier::activated, this, [this] { d->drainReadiness(); });
    } else {
        d->startupData.systemStatus = "Not ready";
    }
}

AsyncSockets::~AsyncSockets() = default;

int AsyncSockets::startup(quint16 requestedVersion, SocketsStartupData *data)
{
    if (data)
        *data = d->startupData;
    const int major = requestedVersion & 0xff;
    const int minor = requestedVersion >> 8;
    if (major < 1 || (major == 1 && minor < 1))
        return SockErr::VersionNotSupported;
    if (d->epollFd < 0)
        return SockErr::SysNotReady;
    return 0;
}

void AsyncSockets::cleanup()
{
    d->closeAllSockets();
    d->lookups.clear();
    d->untakenLookups.clear();
}

const SocketsStartupData &AsyncSockets::startupData() const
{
    return d->startupData;
}

int AsyncSockets::lastError() const
{
    return d->lastError;
}

LookupHandle AsyncSockets::asyncGetHostByName(const QByteArray &name)
{
    const LookupHandle handle = allocateHandle(d->nextLookup, [this](quint16 h) { return d->lookups.count(h) != 0; });
    if (handle == 0) {
        d->lastError = SockErr::NoBufs;
        return 0;
    }
    const quint32 generation = ++d->nextGeneration;
    d->lookups[handle].generation = generation;
    std::weak_ptr<int> alive = d->alive;
    Private *p = d.get();
    const int error = d->resolver->lookup(name, [alive, p, handle, generation](int err, const QList<SocketAddress> &addresses) {
        if (!alive.expired())
            p->lookupFinished(handle, generation, err, addresses);
    });
    if (error != 0) {
        d->lookups.erase(handle);
        d->lastError = error;
        return 0;
    }
    return handle;
}

QList<SocketAddress> AsyncSockets::takeLookupResult(LookupHandle handle)
{
    const auto it = d->lookups.find(handle);
    if (it == d->lookups.end() || !it->second.done)
        return {};
    QList<SocketAddress> addresses = std::move(it->second.addresses);
    d->lookups.erase(it);
    return addresses;
}

int AsyncSockets::cancelAsyncRequest(LookupHandle handle)
{
    const auto it = d->lookups.find(handle);
    if (it == d->lookups.end())
        return d->fail(SockErr::Invalid);
    const bool alreadyReported = it->second.delivered;
    // A late answer from the resolver finds no entry of its generation and is dropped.
    d->lookups.erase(it);
    return alreadyReported ? d->fail(SockErr::Invalid) : 0;
}

SocketHandle AsyncSockets::socket()
{
    if (const int injected = std::exchange(d->injectedSocketError, 0)) {
        d->lastError = injected;
        return InvalidSocket;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        d->lastError = socketErrorFromErrno(errno);
        return InvalidSocket;
    }
    const SocketHandle handle = allocateHandle(d->nextSocket, [this](quint16 h) { return d->sockets.count(h) != 0; });
    if (handle == InvalidSocket) {
        ::close(fd);
        d->lastError = SockErr::TooManyFiles;
        return InvalidSocket;
    }
    auto entry = std::make_unique<SocketEntry>();
    entry->fd = fd;
    entry->generation = ++d->nextGeneration;
    d->sockets.emplace(handle, std::move(entry));
    return handle;
}

int AsyncSockets::asyncSelect(SocketHandle s, int events)
{
    SocketEntry *e = d->find(s);
    if (!e)
        return SocketError;
    e->selected = events & kSelectableEvents;
    d->raise(e, s);
    return 0;
}

int AsyncSockets::connect(SocketHandle s, const SocketAddress &peer)
{
    SocketEntry *e = d->find(s);
    if (!e)
        return SocketError;
    if (!peer.isValid())
        return d->fail(SockErr::Fault);
    if (peer.family() != AF_INET && peer.family() != AF_INET6)
        return d->fail(SockErr::AddrFamilyNotSupported);
    if (e->link == SocketEntry::Link::Connecting)
        return d->fail(SockErr::Already);
    if (e->link == SocketEntry::Link::Connected)
        return d->fail(SockErr::IsConnected);
    if (peer.family() != e->family) {
        if (const int err = d->replaceDescriptor(e, peer.family()))
            return d->fail(err);
    }

    e->connectDone = e->connectDelivered = false;
    e->connectError = 0;
    if (::connect(e->fd, peer.data(), peer.length()) == 0) {
        e->link = SocketEntry::Link::Connected;
        e->connectDone = true;
        e->writable = e->writeWanted = true;
    } else if (errno == EINPROGRESS) {
        e->link = SocketEntry::Link::Connecting;
    } else {
        return d->fail(socketErrorFromErrno(errno));
    }
    if (!d->watch(e, s)) {
        const int err = socketErrorFromErrno(errno);
        e->link = SocketEntry::Link::Idle;
        e->connectDone = false;
        return d->fail(err);
    }
    if (e->link == SocketEntry::Link::Connecting)
        return d->fail(SockErr::WouldBlock);
    d->raise(e, s);
    return 0;
}

int AsyncSockets::send(SocketHandle s, const char *data, int length)
{
    SocketEntry *e = d->find(s);
    if (!e)
        return SocketError;
    if (length < 0)
        return d->fail(SockErr::Invalid);
    if (!data && length > 0)
        return d->fail(SockErr::Fault);
    if (const int injected = std::exchange(d->injectedSendError, 0))
        return d->fail(injected);
    const ssize_t n = ::send(e->fd, data, size_t(length), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0)
        return int(n);
    const int err = errno;
    if (err == EAGAIN || err == EWOULDBLOCK) {
        e->writable = false;
        e->writeWanted = true;
        return d->fail(SockErr::WouldBlock);
    }
    if (err == EPIPE && e->pendingError) {
        // The reset was seen by the event side first; report it, not the shutdown it left behind.
        const int pending = e->pendingError;
        e->pendingError = 0;
        return d->fail(pending);
    }
    return d->fail(socketErrorFromErrno(err));
}

int AsyncSockets::recv(SocketHandle s, char *buffer, int length)
{
    SocketEntry *e = d->find(s);
    if (!e)
        return SocketError;
    if (length < 0)
        return d->fail(SockErr::Invalid);
    if (!buffer && length > 0)
        return d->fail(SockErr::Fault);
    e->awaitingRecv = false;
    if (const int injected = std::exchange(d->injectedRecvError, 0))
        return d->fail(injected);
    const ssize_t n = ::recv(e->fd, buffer, size_t(length), MSG_DONTWAIT);
    if (n > 0) {
        // A short read emptied the queue (TCP hands over all it has); new
        // data brings a new edge. A full one may have left more behind.
        e->readable = n == length;
        if (!e->inReadEvent)
            d->raise(e, s);
        return int(n);
    }
    if (n == 0) {
        if (length == 0)
            return 0;
        e->readable = false;
        d->markPeerClosed(e, e->pendingError);
        d->raise(e, s);
        if (e->pendingError) {
            const int pending = e->pendingError;
            e->pendingError = 0;
            return d->fail(pending);
        }
        return 0;
    }
    const int err = errno;
    if (err == EAGAIN || err == EWOULDBLOCK) {
        e->readable = false;
        return d->fail(SockErr::WouldBlock);
    }
    const int mapped = socketErrorFromErrno(err);
    if (err == ECONNRESET || err == ETIMEDOUT || err == EPIPE) {
        e->readable = false;
        d->markPeerClosed(e, mapped);
        d->raise(e, s);
    }
    return d->fail(mapped);
}

int AsyncSockets::closeSocket(SocketHandle s)
{
    const auto it = d->sockets.find(s);
    if (it == d->sockets.end())
        return d->fail(SockErr::NotSocket);
    // Queued events for this handle are dropped at delivery: the handle is
    // gone, or belongs to a newer socket with another generation.
    ::close(it->second->fd);
    d->sockets.erase(it);
    return 0;
}

int AsyncSockets::receiveBufferSize(SocketHandle s, int *size)
{
    return d->bufferSize(s, SO_RCVBUF, size);
}

int AsyncSockets::sendBufferSize(SocketHandle s, int *size)
{
    return d->bufferSize(s, SO_SNDBUF, size);
}

int AsyncSockets::setReceiveBufferSize(SocketHandle s, int size)
{
    return d->setBufferSize(s, SO_RCVBUF, size);
}

int AsyncSockets::setSendBufferSize(SocketHandle s, int size)
{
    return d->setBufferSize(s, SO_SNDBUF, size);
}

bool AsyncSockets::numericAddress(const QByteArray &text, SocketAddress *out)
{
    if (text.isEmpty() || text.size() > 64 || text.contains('\0'))
        return false;
    const bool bracketed = text.startsWith('[') && text.endsWith(']');
    const QByteArray bare = bracketed ? text.mid(1, text.size() - 2) : text;

    if (!bracketed) {
        sockaddr_in v4{};
        v4.sin_family = AF_INET;
        if (inet_pton(AF_INET, bare.constData(), &v4.sin_addr) == 1) {
            if (out)
                *out = SocketAddress::fromSockaddr(reinterpret_cast<const sockaddr *>(&v4), sizeof v4);
            return true;
        }
    }
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    if (inet_pton(AF_INET6, bare.constData(), &v6.sin6_addr) == 1) {
        if (out)
            *out = SocketAddress::fromSockaddr(reinterpret_cast<const sockaddr *>(&v6), sizeof v6);
        return true;
    }
    return false;
}

int AsyncSockets::setEventFilter(SocketHandle s, SocketEventSink *filter)
{
    const auto it = d->sockets.find(s);
    if (it == d->sockets.end())
        return d->fail(SockErr::NotSocket);
    it->second->filter = filter;
    return 0;
}

SocketEventSink *AsyncSockets::sink() const { return d->sink; }

void AsyncSockets::setSink(SocketEventSink *sink)
{
    d->sink = sink;
}

Resolver &AsyncSockets::resolver()
{
    return *d->resolver;
}

void AsyncSockets::setResolver(std::unique_ptr<Resolver> resolver)
{
    d->resolver = resolver ? std::move(resolver) : std::make_unique<SystemResolver>();
    // The old resolver took its unanswered lookups with it; report them
    // failed rather than leave their callers waiting for ever.
    for (auto &[handle, entry] : d->lookups) {
        if (!entry.done)
            d->lookupFinished(handle, entry.generation, SockErr::SysNotReady, {});
    }
}

bool AsyncSockets::event(QEvent *e)
{
    if (e->type() != kSocketEventType)
        return QObject::event(e);
    d->deliver(*static_cast<SocketEvent *>(e));
    return true;
}

void AsyncSockets::failNextSocket(int error) { d->injectedSocketError = error; }
void AsyncSockets::failNextSend(int error) { d->injectedSendError = error; }
void AsyncSockets::failNextRecv(int error) { d->injectedRecvError = error; }
