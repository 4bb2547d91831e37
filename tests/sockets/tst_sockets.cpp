#include <QTest>
#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include "platform/socketerrors.h"
#include "platform/sockets.h"

namespace {

struct Recorded {
    enum Kind { Lookup, Connect, Read, Close, Write } kind;
    quint16 handle;
    int error;
};

// Records every event and notes any that arrives while a call into the
// sockets layer is still running.
class RecordingSink : public SocketEventSink {
public:
    void lookupDone(LookupHandle h, int error) override { record(Recorded::Lookup, h, error); }
    void connectEvent(SocketHandle s, int error) override { record(Recorded::Connect, s, error); }
    void readEvent(SocketHandle s, int event, int error) override
    {
        record(event == EventClose ? Recorded::Close : Recorded::Read, s, error);
    }
    void writeEvent(SocketHandle s, int error) override { record(Recorded::Write, s, error); }

    int count(Recorded::Kind kind) const
    {
        return int(std::count_if(events.cbegin(), events.cend(), [kind](const Recorded &r) { return r.kind == kind; }));
    }
    int lastError(Recorded::Kind kind) const
    {
        for (auto it = events.crbegin(); it != events.crend(); ++it)
            if (it->kind == kind)
                return it->error;
        return -1;
    }

    QList<Recorded> events;
    bool insideCall = false;
    int eventsInsideCalls = 0;

private:
    void record(Recorded::Kind kind, quint16 handle, int error)
    {
        if (insideCall)
            ++eventsInsideCalls;
        events.append({kind, handle, error});
    }
};

// Marks a stretch of calls during which no event may be delivered.
struct InsideCall {
    explicit InsideCall(RecordingSink &s) : sink(s) { sink.insideCall = true; }
    ~InsideCall() { sink.insideCall = false; }
    RecordingSink &sink;
};

SocketAddress loopback(int family, quint16 port)
{
    SocketAddress address;
    AsyncSockets::numericAddress(family == AF_INET6 ? "::1" : "127.0.0.1", &address);
    address.setPort(port);
    return address;
}

bool hasIpv6Loopback()
{
    const int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const SocketAddress any = loopback(AF_INET6, 0);
    const bool ok = ::bind(fd, any.data(), any.length()) == 0;
    ::close(fd);
    return ok;
}

// A blocking peer on loopback, driven step by step by the test.
class Peer {
public:
    explicit Peer(int family)
    {
        m_listener = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        SocketAddress address = loopback(family, 0);
        if (::bind(m_listener, address.data(), address.length()) != 0 || ::listen(m_listener, 4) != 0)
            return;
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        getsockname(m_listener, reinterpret_cast<sockaddr *>(&bound), &length);
        m_address = SocketAddress::fromSockaddr(reinterpret_cast<sockaddr *>(&bound), length);
    }
    ~Peer()
    {
        if (m_conn >= 0)
            ::close(m_conn);
        ::close(m_listener);
    }
    // A port on which nothing listens any more.
    static SocketAddress closedPort(int family)
    {
        Peer peer(family);
        return peer.address();
    }

    SocketAddress address() const { return m_address; }
    bool accept(int receiveBuffer = 0)
    {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1)
            return false;
        m_conn = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (receiveBuffer > 0)
            setsockopt(m_conn, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        return m_conn >= 0;
    }
    void write(const QByteArray &bytes) { QCOMPARE(::send(m_conn, bytes.constData(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size())); }
    // Reads what has arrived within the wait.
    QByteArray readAvailable(int waitMs = 2000)
    {
        QByteArray got;
        char buffer[65536];
        pollfd p{m_conn, POLLIN, 0};
        while (::poll(&p, 1, got.isEmpty() ? waitMs : 50) == 1) {
            const ssize_t n = ::recv(m_conn, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            got.append(buffer, n);
        }
        return got;
    }
    void close()
    {
        ::close(m_conn);
        m_conn = -1;
    }
    // Closing with a zero linger time sends a reset instead of a FIN.
    void reset()
    {
        linger hard{1, 0};
        setsockopt(m_conn, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        close();
    }

private:
    int m_listener = -1;
    int m_conn = -1;
    SocketAddress m_address;
};

// Lets the event loop run for a while, to show that something does not happen.
void settle(int ms = 100)
{
    QTest::qWait(ms);
}

QByteArray drain(AsyncSockets &sockets, SocketHandle s, int *finalResult, int *finalError)
{
    QByteArray got;
    char buffer[3];   // small on purpose: several reads per close
    for (int guard = 0; guard < 100000; ++guard) {
        const int n = sockets.recv(s, buffer, sizeof buffer);
        if (n <= 0) {
            *finalResult = n;
            *finalError = n < 0 ? sockets.lastError() : 0;
            return got;
        }
        got.append(buffer, n);
    }
    return got;
}

} // namespace

class tst_Sockets : public QObject {
    Q_OBJECT
private slots:
    void errorNumbers_data();
    void errorNumbers();
    void errorTexts_data();
    void errorTexts();
    void numericAddress_data();
    void numericAddress();
    void startup_data();
    void startup();
    void connectRefused_data();
    void connectRefused();
    void tableLookup_data();
    void tableLookup();
    void cancelledLookupNeverReports_data();
    void cancelledLookupNeverReports();
    void systemResolverFindsLocalhost();
    void lookupHandlesSkipLiveOnes();
    void exchange_data();
    void exchange();
    void resetGivesConnReset();
    void blockedSendGetsWriteEventWhenRoomAppears();
    void reselectingReplacesSelection();
    void destroyedWithLiveWork();
};

void tst_Sockets::errorNumbers_data()
{
    QTest::addColumn<bool>("fromGai");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    const struct { const char *name; int err; int code; } errnoRows[] = {
        {"ECONNREFUSED", ECONNREFUSED, 10061}, {"ECONNRESET", ECONNRESET, 10054}, {"EPIPE", EPIPE, 10058},
        {"EAGAIN", EAGAIN, 10035}, {"EINPROGRESS", EINPROGRESS, 10035}, {"ETIMEDOUT", ETIMEDOUT, 10060},
        {"ENETUNREACH", ENETUNREACH, 10051}, {"EHOSTUNREACH", EHOSTUNREACH, 10065}, {"EMFILE", EMFILE, 10024},
        {"ENFILE", ENFILE, 10024}, {"ENOBUFS", ENOBUFS, 10055}, {"ENOMEM", ENOMEM, 10055},
        {"EADDRINUSE", EADDRINUSE, 10048}, {"EADDRNOTAVAIL", EADDRNOTAVAIL, 10049}, {"ENOTCONN", ENOTCONN, 10057},
        {"ECONNABORTED", ECONNABORTED, 10053}, {"EACCES", EACCES, 10013}, {"EINTR", EINTR, 10004},
        {"EINVAL", EINVAL, 10022}, {"EAFNOSUPPORT", EAFNOSUPPORT, 10047}, {"EISCONN", EISCONN, 10056},
        {"EALREADY", EALREADY, 10037}, {"ENOTSOCK", ENOTSOCK, 10038},
        // EDEADLK + 10000 would be 10035, "would block": unmapped numbers must not land in the table.
        {"EDEADLK unmapped", EDEADLK, EDEADLK},
    };
    for (const auto &row : errnoRows)
        QTest::newRow(row.name) << false << row.err << row.code;
    QTest::newRow("EAI_NONAME") << true << int(EAI_NONAME) << 11001;
    QTest::newRow("EAI_NODATA") << true << int(EAI_NODATA) << 11004;
    QTest::newRow("EAI_AGAIN") << true << int(EAI_AGAIN) << 11002;
    QTest::newRow("EAI_FAIL") << true << int(EAI_FAIL) << 11003;
    QTest::newRow("EAI_MEMORY") << true << int(EAI_MEMORY) << 10055;
}

void tst_Sockets::errorNumbers()
{
    QFETCH(bool, fromGai);
    QFETCH(int, value);
    QFETCH(int, expected);
    QCOMPARE(fromGai ? socketErrorFromGai(value, 0) : socketErrorFromErrno(value), expected);
}

void tst_Sockets::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("no error") << 0 << "[0] No Error";
    QTest::newRow("refused") << 10061 << "[10061] Connection refused";
    QTest::newRow("would block") << 10035 << "[10035] Operation would block";
    QTest::newRow("first") << 10004 << "[10004] Interrupted system call";
    QTest::newRow("host not found") << 11001 << "[11001] Host not found";
    QTest::newRow("last") << 11004 << "[11004] Valid name, no data record of requested type";
    QTest::newRow("gap in table") << 10072 << "Unspecified WinSock error 10072";
    QTest::newRow("base number") << 10000 << "Unspecified WinSock error 10000";
    QTest::newRow("system errno") << int(EDEADLK) << QString("Unspecified WinSock error %1").arg(EDEADLK);
    QTest::newRow("negative") << -1 << "Unspecified WinSock error -1";
}

void tst_Sockets::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(socketErrorText(code), text);
}

void tst_Sockets::numericAddress_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("family");   // AF_UNSPEC: not numeric
    QTest::addColumn<QString>("shown");
    QTest::newRow("dotted") << QByteArray("192.0.2.7") << int(AF_INET) << "192.0.2.7";
    QTest::newRow("ipv6") << QByteArray("2001:db8::1") << int(AF_INET6) << "2001:db8::1";
    QTest::newRow("bracketed ipv6") << QByteArray("[::1]") << int(AF_INET6) << "::1";
    QTest::newRow("bracketed ipv4") << QByteArray("[127.0.0.1]") << int(AF_UNSPEC) << "";
    QTest::newRow("name") << QByteArray("localhost") << int(AF_UNSPEC) << "";
    QTest::newRow("short dotted") << QByteArray("127.1") << int(AF_UNSPEC) << "";
    QTest::newRow("octet too big") << QByteArray("256.0.0.1") << int(AF_UNSPEC) << "";
    QTest::newRow("trailing dot") << QByteArray("10.0.0.1.") << int(AF_UNSPEC) << "";
    QTest::newRow("embedded NUL") << QByteArray("10.0.0.1\0junk", 13) << int(AF_UNSPEC) << "";
    QTest::newRow("empty") << QByteArray() << int(AF_UNSPEC) << "";
    QTest::newRow("open bracket") << QByteArray("[::1") << int(AF_UNSPEC) << "";
}

void tst_Sockets::numericAddress()
{
    QFETCH(QByteArray, text);
    QFETCH(int, family);
    QFETCH(QString, shown);
    SocketAddress address;
    QCOMPARE(AsyncSockets::numericAddress(text, &address), family != AF_UNSPEC);
    QCOMPARE(address.family(), family);
    QCOMPARE(address.toString(), shown);
}

void tst_Sockets::startup_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("result");
    QTest::newRow("1.1") << 0x0101 << 0;
    QTest::newRow("2.2 is given 1.1") << 0x0202 << 0;
    QTest::newRow("1.0 too old") << 0x0001 << 10092;
    QTest::newRow("0.1 too old") << 0x0100 << 10092;
}

void tst_Sockets::startup()
{
    QFETCH(int, requested);
    QFETCH(int, result);
    AsyncSockets sockets(nullptr, std::make_unique<TableResolver>());
    SocketsStartupData data;
    QCOMPARE(sockets.startup(quint16(requested), &data), result);
    QCOMPARE(data.version, quint16(0x0101));
    QCOMPARE(data.highVersion, quint16(0x0101));
    QVERIFY(data.description.contains('\n'));
    QCOMPARE(data.systemStatus, QByteArray("Running"));
    QVERIFY(data.maxSockets > 0);
    QCOMPARE(data.maxDatagram, quint16(65507));
}

void tst_Sockets::connectRefused_data()
{
    QTest::addColumn<int>("family");
    QTest::newRow("ipv4") << int(AF_INET);
    QTest::newRow("ipv6") << int(AF_INET6);
}

void tst_Sockets::connectRefused()
{
    QFETCH(int, family);
    if (family == AF_INET6 && !hasIpv6Loopback())
        QSKIP("no ::1 on this machine");
    RecordingSink sink;
    AsyncSockets sockets(&sink, std::make_unique<TableResolver>());
    const SocketHandle s = sockets.socket();
    QVERIFY(s != InvalidSocket);
    {
        InsideCall call(sink);
        QCOMPARE(sockets.asyncSelect(s, EventConnect), 0);
        QCOMPARE(sockets.connect(s, Peer::closedPort(family)), SocketError);
        QCOMPARE(sockets.lastError(), 10035);
    }
    QTRY_COMPARE(sink.count(Recorded::Connect), 1);
    QCOMPARE(sink.lastError(Recorded::Connect), 10061);
    QCOMPARE(socketErrorText(sink.lastError(Recorded::Connect)), QString("[10061] Connection refused"));
    settle();
    QCOMPARE(sink.events.size(), 1);   // exactly one connect event, nothing else
    QCOMPARE(sink.eventsInsideCalls, 0);
}

void tst_Sockets::tableLookup_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("addressCount");
    QTest::newRow("known") << QByteArray("gopher.example") << 0 << 2;
    QTest::newRow("known, other case") << QByteArray("Gopher.EXAMPLE") << 0 << 2;
    QTest::newRow("unknown") << QByteArray("nowhere.example") << 11001 << 0;
    QTest::newRow("configured failure") << QByteArray("nodata.example") << 11004 << 0;
}

void tst_Sockets::tableLookup()
{
    QFETCH(QByteArray, name);
    QFETCH(int, error);
    QFETCH(int, addressCount);
    RecordingSink sink;
    auto table = std::make_unique<TableResolver>();
    table->addHost("gopher.example", {loopback(AF_INET, 0), loopback(AF_INET6, 0)});
    table->addFailure("nodata.example", 11004);
    TableResolver *resolver = table.get();
    AsyncSockets sockets(&sink, std::move(table));

    LookupHandle h = 0;
    {
        InsideCall call(sink);
        h = sockets.asyncGetHostByName(name);
    }
    QVERIFY(h != 0);
    QTRY_COMPARE(sink.count(Recorded::Lookup), 1);
    QCOMPARE(sink.events.first().handle, h);
    QCOMPARE(sink.events.first().error, error);
    const QList<SocketAddress> addresses = sockets.takeLookupResult(h);
    QCOMPARE(addresses.size(), addressCount);
    if (addressCount)
        QCOMPARE(addresses.first().toString(), QString("127.0.0.1"));
    QVERIFY(sockets.takeLookupResult(h).isEmpty());   // given once
    QCOMPARE(resolver->lookupCount(name.toLower()), 1);
    QCOMPARE(sink.eventsInsideCalls, 0);

    // A resolver that cannot start gives no handle and says why.
    resolver->setStartError(10055);
    QCOMPARE(sockets.asyncGetHostByName(name), LookupHandle(0));
    QCOMPARE(sockets.lastError(), 10055);
    settle(20);
    QCOMPARE(sink.count(Recorded::Lookup), 1);
}

void tst_Sockets::cancelledLookupNeverReports_data()
{
    QTest::addColumn<bool>("system");
    QTest::newRow("table resolver") << false;
    QTest::newRow("system resolver") << true;
}

void tst_Sockets::cancelledLookupNeverReports()
{
    QFETCH(bool, system);
    RecordingSink sink;
    auto table = std::make_unique<TableResolver>();
    table->addHost("localhost", {loopback(AF_INET, 0)});
    AsyncSockets sockets(&sink, system ? nullptr : std::move(table));
    const LookupHandle cancelled = sockets.asyncGetHostByName("localhost");
    const LookupHandle kept = sockets.asyncGetHostByName("localhost");
    QVERIFY(cancelled != 0 && kept != 0 && cancelled != kept);
    QCOMPARE(sockets.cancelAsyncRequest(cancelled), 0);
    QTRY_COMPARE(sink.count(Recorded::Lookup), 1);
    settle(200);
    QCOMPARE(sink.events.size(), 1);
    QCOMPARE(sink.events.first().handle, kept);
    QVERIFY(sockets.takeLookupResult(cancelled).isEmpty());
    // A finished lookup can no longer be cancelled.
    QCOMPARE(sockets.cancelAsyncRequest(kept), SocketError);
    QCOMPARE(sockets.lastError(), 10022);
}

void tst_Sockets::systemResolverFindsLocalhost()
{
    RecordingSink sink;
    AsyncSockets sockets(&sink);
    const LookupHandle h = sockets.asyncGetHostByName("localhost");
    QVERIFY(h != 0);
    QTRY_COMPARE_WITH_TIMEOUT(sink.count(Recorded::Lookup), 1, 10000);
    QCOMPARE(sink.events.first().error, 0);
    const QList<SocketAddress> addresses = sockets.takeLookupResult(h);
    QVERIFY(!addresses.isEmpty());
    for (const SocketAddress &a : addresses)
        QVERIFY2(a.toString() == "127.0.0.1" || a.toString() == "::1", qPrintable(a.toString()));
}

void tst_Sockets::lookupHandlesSkipLiveOnes()
{
    RecordingSink sink;
    AsyncSockets sockets(&sink, std::make_unique<TableResolver>());
    const LookupHandle live = sockets.asyncGetHostByName("localhost");
    QVERIFY(live != 0);
    // Go round the whole 16-bit range: the counter wraps, skips 0 and never
    // hands out the handle that is still pending.
    for (int i = 0; i < 65535; ++i) {
        const LookupHandle h = sockets.asyncGetHostByName("localhost");
        if (h == 0 || h == live)
            QFAIL(qPrintable(QString("handle %1 given out at round %2").arg(h).arg(i)));
        QCOMPARE(sockets.cancelAsyncRequest(h), 0);
    }
    QTRY_COMPARE(sink.count(Recorded::Lookup), 1);
    QCOMPARE(sink.events.first().handle, live);
}

void tst_Sockets::exchange_data()
{
    QTest::addColumn<int>("family");
    QTest::newRow("ipv4") << int(AF_INET);
    QTest::newRow("ipv6") << int(AF_INET6);
}

// Connect, send a request, read a reply in pieces and see the close: the
// order of a whole fetch, with the event rules checked at each step.
void tst_Sockets::exchange()
{
    QFETCH(int, family);
    if (family == AF_INET6 && !hasIpv6Loopback())
        QSKIP("no ::1 on this machine");
    Peer peer(family);
    QVERIFY(peer.address().isValid());
    RecordingSink sink;
    AsyncSockets sockets(&sink, std::make_unique<TableResolver>());
    const SocketHandle s = sockets.socket();
    QVERIFY(s != InvalidSocket);

    // Sizes chosen before connect survive the switch to an IPv6 descriptor.
    QCOMPARE(sockets.setReceiveBufferSize(s, 8192), 0);
    int before = 0;
    QCOMPARE(sockets.receiveBufferSize(s, &before), 0);
    QVERIFY(before >= 8192);

    QCOMPARE(sockets.asyncSelect(s, EventConnect | EventWrite), 0);
    QCOMPARE(sockets.connect(s, peer.address()), SocketError);
    QCOMPARE(sockets.lastError(), 10035);
    QVERIFY(peer.accept());
    QTRY_COMPARE(sink.count(Recorded::Connect), 1);
    QCOMPARE(sink.lastError(Recorded::Connect), 0);
    QTRY_COMPARE(sink.count(Recorded::Write), 1);
    int after = 0;
    QCOMPARE(sockets.receiveBufferSize(s, &after), 0);
    QCOMPARE(after, before);
    int sendSize = 0;
    QCOMPARE(sockets.sendBufferSize(s, &sendSize), 0);
    QVERIFY(sendSize > 0);

    QCOMPARE(sockets.send(s, "selector\r\n", 10), 10);
    QCOMPARE(peer.readAvailable(), QByteArray("selector\r\n"));
    settle();
    QCOMPARE(sink.count(Recorded::Write), 1);   // nothing blocked, so no further write event

    QCOMPARE(sockets.asyncSelect(s, EventRead | EventClose), 0);
    peer.write("first");
    QTRY_COMPARE(sink.count(Recorded::Read), 1);
    peer.write(" second");
    settle();
    QCOMPARE(sink.count(Recorded::Read), 1);    // not again until recv is called

    char buffer[4];
    {
        InsideCall call(sink);
        QCOMPARE(sockets.recv(s, buffer, 4), 4);   // more is left: the read event comes again, later
    }
    QTRY_COMPARE(sink.count(Recorded::Read), 2);

    // The close is reported even with data unread, and that data is still there.
    peer.write(" third");
    peer.close();
    QTRY_COMPARE(sink.count(Recorded::Close), 1);
    QCOMPARE(sink.lastError(Recorded::Close), 0);
    int result = 0;
    int error = 0;
    QCOMPARE(QByteArray(buffer, 4) + drain(sockets, s, &result, &error), QByteArray("first second third"));
    QCOMPARE(result, 0);
    settle();
    QCOMPARE(sink.count(Recorded::Close), 1);
    QCOMPARE(sink.eventsInsideCalls, 0);
    QCOMPARE(sockets.closeSocket(s), 0);
    QCOMPARE(sockets.closeSocket(s), SocketError);
    QCOMPARE(sockets.lastError(), 10038);
}

void tst_Sockets::resetGivesConnReset()
{
    Peer peer(AF_INET);
    RecordingSink sink;
    AsyncSockets sockets(&sink, std::make_unique<TableResolver>());
    const SocketHandle s = sockets.socket();
    sockets.asyncSelect(s, EventConnect | EventClose);
    sockets.connect(s, peer.address());
    QVERIFY(peer.accept());
    QTRY_COMPARE(sink.count(Recorded::Connect), 1);
    peer.write("partial");
    settle(20);
    peer.reset();
    QTRY_COMPARE(sink.count(Recorded::Close), 1);
    QCOMPARE(sink.lastError(Recorded::Close), 10054);
    // What arrived before the reset is still delivered, then the reset itself.
    int result = 0;
    int error = 0;
    QCOMPARE(drain(sockets, s, &result, &error), QByteArray("partial"));
    QCOMPARE(result, SocketError);
    QCOMPARE(error, 10054);
    QCOMPARE(sink.count(Recorded::Read), 0);   // read was not selected
}

void tst_Sockets::blockedSendGetsWriteEventWhenRoomAppears()
{
    Peer peer(AF_INET);
    RecordingSink sink;
    AsyncSockets sockets(&sink, std::make_unique<TableResolver>());
    const SocketHandle s = sockets.socket();
    sockets.setSendBufferSize(s, 4096);
    sockets.asyncSelect(s, EventConnect | EventWrite);
    sockets.connect(s, peer.address());
    QVERIFY(peer.accept(4096));
    QTRY_COMPARE(sink.count(Recorded::Write), 1);

    const QByteArray chunk(16384, 'x');
    qint64 sent = 0;
    int n = 0;
    while ((n = sockets.send(s, chunk.constData(), int(chunk.size()))) > 0)
        sent += n;
    QCOMPARE(n, SocketError);
    QCOMPARE(sockets.lastError(), 10035);
    settle();
    QCOMPARE(sink.count(Recorded::Write), 1);   // no room yet: the peer reads nothing

    // The peer takes everything; with buffers this small the kernel frees
    // room only once the queue has gone.
    qint64 received = 0;
    while (received < sent) {
        const QByteArray more = peer.readAvailable(3000);
        QVERIFY(!more.isEmpty());
        received += more.size();
    }
    QCOMPARE(received, sent);
    QTRY_COMPARE(sink.count(Recorded::Write), 2);
    QCOMPARE(sink.lastError(Recorded::Write), 0);
    settle();
    QCOMPARE(sink.count(Recorded::Write), 2);   // no send blocked since
}

void tst_Sockets::reselectingReplacesSelection()
{
    Peer peer(AF_INET);
    RecordingSink sink;
    AsyncSockets sockets(&sink, std::make_unique<TableResolver>());
    const SocketHandle s = sockets.socket();
    sockets.asyncSelect(s, EventConnect);
    sockets.connect(s, peer.address());
    QVERIFY(peer.accept());
    QTRY_COMPARE(sink.count(Recorded::Connect), 1);

    // Read only: data gives read events, the close gives nothing.
    sockets.asyncSelect(s, EventRead);
    peer.write("0123456789");
    peer.close();
    QTRY_COMPARE(sink.count(Recorded::Read), 1);

    char buffer[4];
    {
        InsideCall call(sink);
        // A full read leaves a read event queued; selecting nothing before
        // it is delivered must drop it.
        QCOMPARE(sockets.recv(s, buffer, 4), 4);
        QCOMPARE(sockets.asyncSelect(s, 0), 0);
    }
    settle();
    QCOMPARE(sink.count(Recorded::Read), 1);
    QCOMPARE(sink.count(Recorded::Close), 0);

    // Selecting again reports what still holds: unread data and the close.
    {
        InsideCall call(sink);
        QCOMPARE(sockets.asyncSelect(s, EventRead | EventClose), 0);
    }
    QTRY_COMPARE(sink.count(Recorded::Close), 1);
    QCOMPARE(sink.count(Recorded::Read), 2);
    QCOMPARE(sink.eventsInsideCalls, 0);

    // An event queued for a socket that is then closed is never delivered.
    QCOMPARE(sockets.recv(s, buffer, 4), 4);
    QCOMPARE(sockets.closeSocket(s), 0);
    settle();
    QCOMPARE(sink.count(Recorded::Read), 2);
    QCOMPARE(sockets.asyncSelect(s, EventRead), SocketError);
    QCOMPARE(sockets.lastError(), 10038);
}

void tst_Sockets::destroyedWithLiveWork()
{
    Peer peer(AF_INET);
    RecordingSink sink;
    {
        AsyncSockets sockets(&sink);   // the system resolver, with a lookup in flight
        QVERIFY(sockets.asyncGetHostByName("localhost") != 0);
        const SocketHandle s = sockets.socket();
        sockets.asyncSelect(s, EventConnect | EventRead | EventWrite | EventClose);
        sockets.connect(s, peer.address());
        QVERIFY(peer.accept());
        peer.write("data");
        QTRY_VERIFY(sink.count(Recorded::Read) == 1);
        char c;
        sockets.recv(s, &c, 1);   // leaves a read event queued
        sockets.socket();         // and a socket never connected
    }
    {
        AsyncSockets sockets(&sink, std::make_unique<TableResolver>());
        QVERIFY(sockets.asyncGetHostByName("localhost") != 0);   // answer queued, never delivered
    }
    const int seen = int(sink.events.size());
    settle(300);
    QCOMPARE(sink.events.size(), seen);
}

QTEST_GUILESS_MAIN(tst_Sockets)
#include "tst_sockets.moc"
