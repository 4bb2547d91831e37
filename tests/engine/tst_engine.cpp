// The transaction engine against the scripted fixture server: what reaches
// the document, what reaches the server, and every failure's message.
#include <QtTest>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/commandids.h"
#include "core/itemurl.h"
#include "core/settingkeys.h"
#include "core/tarnwickdoc.h"
#include "core/transactionengine.h"
#include "platform/profile.h"
#include "platform/socketerrors.h"
#include "tests/support/testservices.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
// Records what the engine tells it.
class RecordingDoc : public CTarnwickDoc {
public:
    RecordingDoc(Services &s, const CBookmark &item) : CTarnwickDoc(s) { m_item = item; }
    bool start(int file = -1, quint32 size = 0, bool terminate = true)
    {
        if (file >= 0)
            setOpenInfo(OpenKind::Upload, 0, {file, size, terminate});
        return OpenItem(m_item) && transactionId() != 0;
    }
    bool receive(QByteArrayView chunk) override
    {
        ++chunks;
        bytes.append(chunk);
        if (onChunk)
            onChunk();
        return doneAt && quint32(bytes.size()) >= doneAt;
    }
    void finish() override { ++finished; CTarnwickDoc::finish(); }
    void connectionFailure() override { ++failures; }
    void cancelled() override { ++cancels; }

    QByteArray bytes;
    int chunks = 0, finished = 0, failures = 0, cancels = 0;
    quint32 doneAt = 0;
    std::function<void()> onChunk;
};

CBookmark itemFor(const QByteArray &host, quint16 port, const QByteArray &selector)
{
    return CBookmark('0', "test", selector, host, port);
}


QByteArray pattern(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 7 + i / 251) & 0xff);
    return b;
}

bool anyStatusStartsWith(const TestServices &s, CDocument *doc, const QString &prefix)
{
    for (const QString &t : s.statusFor(doc))
        if (t.startsWith(prefix))
            return true;
    return false;
}
}

class TestEngine : public QObject {
    Q_OBJECT
private slots:
    void replyInManyChunksArrivesExact();
    void largeRequestCompletesThroughWriteEvents();
    void uploadTerminators_data();
    void uploadTerminators();
    void peerEndsReplyNormally_data();
    void peerEndsReplyNormally();
    void refusedConnectIsReported();
    void socketAndTransferErrors_data();
    void socketAndTransferErrors();
    void lookupFailures_data();
    void lookupFailures();
    void cancelInEveryPhase_data();
    void cancelInEveryPhase();
    void closingDocumentMidTransfer();
    void namesLookedUpOnceAndDottedNotCached();
    void autoStripDots_data();
    void autoStripDots();
    void idsNeverReused();
    void everyAddressOfANameIsTried_data();
    void everyAddressOfANameIsTried();
    void ipv6UrlReachesAServerOnIpv6();
};

void TestEngine::replyInManyChunksArrivesExact()
{
    const QByteArray reply = pattern(300000);
    FixtureServer server;
    server.enqueueScript(Script().expectLine().sendChunks(reply, 1000, 0).close());
    QVERIFY(server.start());
    TestServices s;
    RecordingDoc doc(s, itemFor("127.0.0.1", server.port(), "/big"));
    QVERIFY(doc.start());
    QTRY_COMPARE_WITH_TIMEOUT(doc.finished, 1, 10000);
    QCOMPARE(doc.bytes.size(), reply.size());
    QVERIFY(doc.bytes == reply);
    QCOMPARE(server.received(0), QByteArray("/big\r\n"));
    QVERIFY(s.prompts.isEmpty());
    QCOMPARE(doc.failures, 0);
    QTRY_COMPARE(s.transactions().liveTransactionCount(), 0);
    QVERIFY(!doc.isBusy());
}

void TestEngine::largeRequestCompletesThroughWriteEvents()
{
    // A request far larger than the socket buffers, to a server that reads
    // only after a pause: the send must block and go on at write events.
    const QByteArray selector = QByteArray(8 * 1024 * 1024, 'q');
    FixtureServer server;
    server.setReceiveBufferSize(4096);
    server.enqueueScript(Script().delay(300).expectLine().send("ok").close());
    QVERIFY(server.start());
    TestServices s;
    RecordingDoc doc(s, itemFor("127.0.0.1", server.port(), selector));
    QVERIFY(doc.start());
    QTRY_COMPARE_WITH_TIMEOUT(doc.finished, 1, 20000);
    QCOMPARE(doc.bytes, QByteArray("ok"));
    QCOMPARE(server.received(0).size(), selector.size() + 2);
    const QString total = QString::number(selector.size() + 2);
    bool sawProgress = false;
    for (const QString &t : s.statusFor(&doc)) {
        static const QRegularExpression re(QStringLiteral("^Sent (\\d+) of (\\d+) bytes of request to 127\\.0\\.0\\.1$"));
        const auto m = re.match(t);
        if (m.hasMatch() && m.captured(2) == total && m.captured(1).toLongLong() < total.toLongLong())
            sawProgress = true;
    }
    QVERIFY(sawProgress);
    QVERIFY(s.statusFor(&doc).contains(QStringLiteral("Sent request to 127.0.0.1")));
}

void TestEngine::uploadTerminators_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("terminate");
    QTest::addColumn<QByteArray>("expectedTail");
    QTest::newRow("ends with LF: dot line") << QByteArray("line one\nline two\n") << true << QByteArray(".\r\n");
    QTest::newRow("ends with CR: dot line") << QByteArray("a\r") << true << QByteArray(".\r\n");
    QTest::newRow("ends with other byte: CR LF first") << QByteArray("no end") << true << QByteArray("\r\n.\r\n");
    QTest::newRow("terminate off: nothing after") << QByteArray("raw\n") << false << QByteArray();
    QTest::newRow("larger than one chunk") << pattern(200000) + "x" << true << QByteArray("\r\n.\r\n");
}

void TestEngine::uploadTerminators()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, terminate);
    QFETCH(QByteArray, expectedTail);
    const QByteArray request = "/form\t1\r\n";
    const QByteArray expected = request + file + expectedTail;

    QTemporaryFile f;
    QVERIFY(f.open());
    f.write(file);
    f.flush();
    const int fd = ::open(f.fileName().toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);

    FixtureServer server;
    server.enqueueScript(Script().expectBytes(expected.size()).send("done").close());
    QVERIFY(server.start());
    TestServices s;
    RecordingDoc doc(s, itemFor("127.0.0.1", server.port(), request));
    QVERIFY(doc.start(fd, quint32(file.size()), terminate));
    QTRY_COMPARE_WITH_TIMEOUT(doc.finished, 1, 10000);
    QVERIFY(server.waitForFinished(1));
    QCOMPARE(server.received(0).size(), expected.size());
    QVERIFY(server.received(0) == expected);
    QCOMPARE(doc.bytes, QByteArray("done"));
}

void TestEngine::peerEndsReplyNormally_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("orderly close") << false;
    QTest::newRow("reset by peer") << true;
}

void TestEngine::peerEndsReplyNormally()
{
    QFETCH(bool, reset);
    FixtureServer server;
    Script script = Script().expectLine().send("partial reply").delay(200);
    server.enqueueScript(reset ? script.reset() : script.close());
    QVERIFY(server.start());
    TestServices s;
    RecordingDoc doc(s, itemFor("127.0.0.1", server.port(), "/"));
    QVERIFY(doc.start());
    QTRY_COMPARE_WITH_TIMEOUT(doc.finished, 1, 5000);
    QCOMPARE(doc.bytes, QByteArray("partial reply"));
    QCOMPARE(doc.failures, 0);
    QVERIFY(s.prompts.isEmpty());
}

void TestEngine::refusedConnectIsReported()
{
    TestServices s;
    RecordingDoc doc(s, itemFor("127.0.0.1", FixtureServer::unusedPort(), "/"));
    QVERIFY(doc.start());
    QTRY_COMPARE(doc.failures, 1);
    QCOMPARE(s.prompts.size(), 1);
    const RecordedPrompt &p = s.prompts.first();
    QCOMPARE(p.icon, MsgIcon::Exclamation);
    // The kernel refuses a loopback connect either at once or through the
    // connect event; each way has its own message.
    if (p.helpContext == HelpCtx::Connect) {
        QCOMPARE(p.text, QStringLiteral("Can't connect to 127.0.0.1 \n [10061] Connection refused"));
        QVERIFY(s.statusFor(&doc).contains(QStringLiteral("Can't connect to 127.0.0.1 : [10061] Connection refused")));
    } else {
        QCOMPARE(p.helpContext, int(HelpCtx::ConnectEvent));
        QCOMPARE(p.text, QStringLiteral("Connect error to host\n127.0.0.1\n[10061] Connection refused"));
    }
    QTRY_COMPARE(s.transactions().liveTransactionCount(), 0);
}

void TestEngine::socketAndTransferErrors_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("help");
    QTest::addColumn<QString>("status");    // "" when none is expected
    QTest::addColumn<bool>("failure");      // the document hears of a connection failure
    QTest::newRow("socket: out of buffers")
        << "socket" << int(SockErr::NoBufs)
        << "You are temporarily out of network resources\nTry again later![10055] No buffer space available" << int(HelpCtx::SocketCreate)
        << "" << false;
    QTest::newRow("socket: too many files")
        << "socket" << int(SockErr::TooManyFiles)
        << "You are temporarily out of network resources\nTry again later![10024] Too many open files" << int(HelpCtx::SocketCreate) << ""
        << false;
    QTest::newRow("socket: other error")
        << "socket" << int(SockErr::AddrFamilyNotSupported)
        << "Failed to create a socket:\n[10047] Address family not supported by protocol family" << int(HelpCtx::SocketCreate) << ""
        << false;
    QTest::newRow("send error")
        << "send" << int(SockErr::ConnAborted)
        << "Error sending request to host\n127.0.0.1\n[10053] Software caused connection abort" << int(HelpCtx::Send)
        << "Couldn't send request to 127.0.0.1" << true;
    QTest::newRow("receive error")
        << "recv" << int(SockErr::ConnAborted)
        << "Read error from host 127.0.0.1[10053] Software caused connection abort" << 0 << "" << true;
}

void TestEngine::socketAndTransferErrors()
{
    QFETCH(QString, where);
    QFETCH(int, error);
    QFETCH(QString, message);
    QFETCH(int, help);
    QFETCH(QString, status);
    QFETCH(bool, failure);
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().send("reply").delay(200).close());
    QVERIFY(server.start());
    TestServices s;
    if (where == QLatin1String("socket"))
        s.sockets().failNextSocket(error);
    else if (where == QLatin1String("send"))
        s.sockets().failNextSend(error);
    else
        s.sockets().failNextRecv(error);
    RecordingDoc doc(s, itemFor("127.0.0.1", server.port(), "/"));
    doc.start();
    QTRY_COMPARE(s.prompts.size(), 1);
    QCOMPARE(s.prompts.first().text, message);
    QCOMPARE(s.prompts.first().helpContext, help);
    QCOMPARE(s.prompts.first().icon, MsgIcon::Exclamation);
    if (!status.isEmpty())
        QVERIFY(s.statusFor(&doc).contains(status));
    QTRY_COMPARE(doc.failures, failure ? 1 : 0);
    QCOMPARE(doc.finished, 0);
    // A socket that could not be made leaves the window open and idle.
    QVERIFY(s.closedDocuments.isEmpty());
    QVERIFY(!doc.isBusy());
    QTRY_COMPARE(s.transactions().liveTransactionCount(), 0);
}

void TestEngine::lookupFailures_data()
{
    QTest::addColumn<bool>("failToStart");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("help");
    QTest::newRow("host not found")
        << false << int(SockErr::HostNotFound)
        << "Hostname lookup failure for nohost.example : [11001] Host not found"
        << "Hostname lookup failure for nohost.example :\n[11001] Host not found" << int(HelpCtx::HostLookup);
    QTest::newRow("lookup cannot start")
        << true << int(SockErr::NoBufs)
        << "Couldn't lookup hostname nohost.example : [10055] No buffer space available"
        << "Couldn't lookup hostname nohost.example \n [10055] No buffer space available" << 0;
}

void TestEngine::lookupFailures()
{
    QFETCH(bool, failToStart);
    QFETCH(int, error);
    QFETCH(QString, status);
    QFETCH(QString, message);
    QFETCH(int, help);
    TestServices s;
    if (failToStart)
        s.resolver().setStartError(error);
    else
        s.resolver().addFailure("nohost.example", error);
    RecordingDoc doc(s, itemFor("nohost.example", 70, "/"));
    doc.start();
    QTRY_COMPARE(doc.failures, 1);
    QCOMPARE(s.prompts.size(), 1);
    QCOMPARE(s.prompts.first().text, message);
    QCOMPARE(s.prompts.first().helpContext, help);
    QCOMPARE(s.prompts.first().icon, MsgIcon::Exclamation);
    QVERIFY(s.statusFor(&doc).contains(status));
    QTRY_COMPARE(s.transactions().liveTransactionCount(), 0);
}

void TestEngine::cancelInEveryPhase_data()
{
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("afterChunks");   // -1: right after start
    QTest::newRow("while resolving") << QByteArray("localhost") << -1;
    QTest::newRow("while connecting") << QByteArray("127.0.0.1") << -1;
    QTest::newRow("while receiving") << QByteArray("127.0.0.1") << 1;
}

void TestEngine::cancelInEveryPhase()
{
    QFETCH(QByteArray, host);
    QFETCH(int, afterChunks);
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().send("first").delay(2000).send("late").close());
    QVERIFY(server.start());
    TestServices s;
    RecordingDoc doc(s, itemFor(host, server.port(), "/"));
    QVERIFY(doc.start());
    const quint32 id = doc.transactionId();
    if (afterChunks > 0)
        QTRY_VERIFY(doc.chunks >= afterChunks);
    s.transactions().cancel(id);
    QCOMPARE(doc.cancels, 1);
    QVERIFY(!doc.isBusy());
    QVERIFY(!s.transactions().anyBusy());
    // Whatever the network does next reaches nobody.
    QTest::qWait(300);
    QTRY_COMPARE(s.transactions().liveTransactionCount(), 0);
    QCOMPARE(doc.finished, 0);
    QCOMPARE(doc.failures, 0);
    QVERIFY(!doc.bytes.contains("late"));
    QVERIFY(s.prompts.isEmpty());
}

void TestEngine::closingDocumentMidTransfer()
{
    FixtureServer server;
    server.enqueueScript(Script().expectLine().send("first").delay(300).send("second").delay(300).close());
    QVERIFY(server.start());
    TestServices s;
    auto doc = std::make_unique<RecordingDoc>(s, itemFor("127.0.0.1", server.port(), "/"));
    QVERIFY(doc->start());
    QTRY_VERIFY(doc->chunks >= 1);
    doc.reset();   // the window closes
    QTRY_COMPARE_WITH_TIMEOUT(s.transactions().liveTransactionCount(), 0, 3000);
    QVERIFY(s.prompts.isEmpty());
}

void TestEngine::namesLookedUpOnceAndDottedNotCached()
{
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().send("x").close());
    QVERIFY(server.start());
    TestServices s;
    RecordingDoc a(s, itemFor("localhost", server.port(), "/a"));
    QVERIFY(a.start());
    QTRY_COMPARE(a.finished, 1);
    RecordingDoc b(s, itemFor("localhost", server.port(), "/b"));
    QVERIFY(b.start());
    // From the cache: no lookup, so no "Resolving" text.
    QVERIFY(!anyStatusStartsWith(s, &b, QStringLiteral("Resolving hostname")));
    QTRY_COMPARE(b.finished, 1);
    QCOMPARE(s.resolver().lookupCount("localhost"), 1);
    QVERIFY(s.transactions().isCached("localhost"));

    RecordingDoc c(s, itemFor("127.0.0.1", server.port(), "/c"));
    QVERIFY(c.start());
    QTRY_COMPARE(c.finished, 1);
    QVERIFY(!s.transactions().isCached("127.0.0.1"));
    QCOMPARE(s.transactions().cachedHostCount(), 1);
}

void TestEngine::autoStripDots_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<bool>("reaches");
    QTest::newRow("on: one dot stripped") << 1 << QByteArray("localhost.") << true;
    QTest::newRow("on: only one of two dots") << 1 << QByteArray("localhost..") << false;
    QTest::newRow("off: dot kept") << 0 << QByteArray("localhost.") << false;
}

void TestEngine::autoStripDots()
{
    QFETCH(int, setting);
    QFETCH(QByteArray, host);
    QFETCH(bool, reaches);
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().send("x").close());
    QVERIFY(server.start());
    TestServices s;
    s.settings().writeInt(Sect::Options, Key::AutoStripDots, setting);
    RecordingDoc plain(s, itemFor("localhost", server.port(), "/"));
    QVERIFY(plain.start());
    QTRY_COMPARE(plain.finished, 1);
    RecordingDoc dotted(s, itemFor(host, server.port(), "/"));
    dotted.start();
    if (reaches) {
        QTRY_COMPARE(dotted.finished, 1);
        QCOMPARE(s.resolver().lookupCount("localhost"), 1);
        QCOMPARE(s.transactions().cachedHostCount(), 1);
    } else {
        QTRY_COMPARE(dotted.failures, 1);   // the table knows no such name
    }
}

void TestEngine::idsNeverReused()
{
    TestServices s;
    QSet<quint32> seen;
    const quint16 port = FixtureServer::unusedPort();
    for (int i = 0; i < 50; ++i) {
        RecordingDoc doc(s, itemFor("127.0.0.1", port, "/"));
        doc.start();
        QVERIFY(!seen.contains(doc.transactionId()));
        seen.insert(doc.transactionId());
    }
}


void TestEngine::everyAddressOfANameIsTried_data()
{
    // Nothing listens on 127.0.0.2 or 127.0.0.3, nor on ::1 at the
    // fixture's port: each of those refuses at once.
    QTest::addColumn<QByteArrayList>("addresses");
    QTest::addColumn<bool>("reaches");
    QTest::newRow("first refuses, second answers") << QByteArrayList{"127.0.0.2", "127.0.0.1"} << true;
    QTest::newRow("IPv6 refuses, then IPv4") << QByteArrayList{"::1", "127.0.0.1"} << true;
    QTest::newRow("two refuse, the third answers") << QByteArrayList{"127.0.0.2", "127.0.0.3", "127.0.0.1"} << true;
    QTest::newRow("all refuse: one failure") << QByteArrayList{"127.0.0.2", "127.0.0.3"} << false;
}

void TestEngine::everyAddressOfANameIsTried()
{
    QFETCH(QByteArrayList, addresses);
    QFETCH(bool, reaches);
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().send("x").close());
    QVERIFY(server.start());
    TestServices s;
    QList<SocketAddress> table;
    for (const QByteArray &text : addresses) {
        SocketAddress address;
        QVERIFY(AsyncSockets::numericAddress(text, &address));
        table.append(address);
    }
    s.resolver().addHost("many.test", table);

    RecordingDoc first(s, itemFor("many.test", server.port(), "/a"));
    QVERIFY(first.start());
    if (!reaches) {
        QTRY_COMPARE(first.failures, 1);
        QCOMPARE(s.prompts.size(), 1);
        QVERIFY(s.prompts.first().text.contains(QStringLiteral("many.test")));
        QVERIFY(s.prompts.first().text.endsWith(QStringLiteral("[10061] Connection refused")));
        QCOMPARE(server.connectionCount(), 0);
        QTRY_COMPARE(s.transactions().liveTransactionCount(), 0);
        return;
    }
    QTRY_COMPARE(first.finished, 1);
    QCOMPARE(first.bytes, QByteArray("x"));
    QVERIFY(s.prompts.isEmpty());
    QCOMPARE(first.failures, 0);
    // The cached name walks the same list, without a second lookup.
    RecordingDoc second(s, itemFor("many.test", server.port(), "/b"));
    QVERIFY(second.start());
    QTRY_COMPARE(second.finished, 1);
    QCOMPARE(s.resolver().lookupCount("many.test"), 1);
    QCOMPARE(server.received(0), QByteArray("/a\r\n"));
    QCOMPARE(server.received(1), QByteArray("/b\r\n"));
    QVERIFY(s.prompts.isEmpty());
    QTRY_COMPARE(s.transactions().liveTransactionCount(), 0);
}

void TestEngine::ipv6UrlReachesAServerOnIpv6()
{
    // A bracketed address in a URL is the host; a one-shot listener on ::1
    // answers the request.
    const int listener = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    QVERIFY(listener >= 0);
    sockaddr_in6 bound{};
    bound.sin6_family = AF_INET6;
    bound.sin6_addr = in6addr_loopback;
    socklen_t length = sizeof bound;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&bound), sizeof bound) != 0 || ::listen(listener, 1) != 0) {
        ::close(listener);
        QSKIP("no IPv6 loopback here");
    }
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&bound), &length);
    const quint16 port = ntohs(bound.sin6_port);

    CBookmark item;
    QVERIFY(parseUrl(QByteArray("gopher://[::1]:") + QByteArray::number(port) + "/0/six", item));
    QCOMPARE(item.host(), QByteArray("::1"));
    TestServices s;
    RecordingDoc doc(s, item);
    QVERIFY(doc.start());
    int peer = -1;
    // Taken once: the macro would accept again when it checks its result.
    const auto accepted = [&] {
        if (peer < 0)
            peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        return peer >= 0;
    };
    QTRY_VERIFY(accepted());
    // The request goes out from the event loop, so it is read between turns.
    QByteArray request;
    const auto readRequest = [&] {
        char buffer[64];
        const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
        if (n > 0)
            request.append(buffer, n);
        return request.endsWith("\r\n");
    };
    QTRY_VERIFY(readRequest());
    QCOMPARE(request, QByteArray("/six\r\n"));
    QCOMPARE(::send(peer, "v6", 2, MSG_NOSIGNAL), ssize_t(2));
    ::close(peer);
    ::close(listener);
    QTRY_COMPARE(doc.finished, 1);
    QCOMPARE(doc.bytes, QByteArray("v6"));
    QVERIFY(s.prompts.isEmpty());
    // Shown bracketed, it opens again.
    QVERIFY(itemUrl(doc.GetItem()).startsWith("<URL=gopher://[::1]:"));
}

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
