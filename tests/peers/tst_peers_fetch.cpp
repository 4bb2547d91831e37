// Fetches from the two real servers through our asynchronous sockets and
// checks the bytes against a plain blocking fetch and the served files.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/resolver.h"
#include "platform/socketerrors.h"
#include "platform/sockets.h"
#include "tests/peers/peers.h"

namespace {

// No reply in this tree comes near this; a server that keeps sending is a fault.
constexpr qsizetype ReplyLimit = 1 << 20;
constexpr int FetchTimeoutMs = 10000;

// One request over AsyncSockets, in the order the connection steps use:
// select connect, connect, select write, send, select read and close, receive
// until the server closes.
class AsyncFetch : public SocketEventSink {
public:
    AsyncFetch() : m_sockets(this, std::make_unique<TableResolver>()) {}
    ~AsyncFetch() override
    {
        if (m_socket != InvalidSocket)
            m_sockets.closeSocket(m_socket);
        m_sockets.cleanup();
    }

    // The whole reply, or an empty array with failure() saying why.
    QByteArray run(quint16 port, const QByteArray &request)
    {
        m_request = request;
        if (const int err = m_sockets.startup(0x0101))
            return fail("startup", err);
        SocketAddress peer;
        if (!AsyncSockets::numericAddress("127.0.0.1", &peer))
            return fail("numericAddress", SockErr::Invalid);
        peer.setPort(port);
        m_socket = m_sockets.socket();
        if (m_socket == InvalidSocket)
            return fail("socket", m_sockets.lastError());
        if (m_sockets.asyncSelect(m_socket, EventConnect) == SocketError)
            return fail("asyncSelect connect", m_sockets.lastError());
        if (m_sockets.connect(m_socket, peer) == SocketError && m_sockets.lastError() != SockErr::WouldBlock)
            return fail("connect", m_sockets.lastError());

        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &m_loop, [this] { finish("timed out"); });
        timeout.start(FetchTimeoutMs);
        m_loop.exec();
        return m_failure.isEmpty() ? m_reply : QByteArray();
    }

    QString failure() const { return m_failure; }

    void lookupDone(LookupHandle, int) override { finish("unexpected lookup event"); }

    void connectEvent(SocketHandle s, int error) override
    {
        if (s != m_socket || m_done)
            return;
        if (error)
            return finish(QStringLiteral("connect event: %1").arg(socketErrorText(error)));
        if (m_sockets.asyncSelect(m_socket, EventWrite) == SocketError)
            finish(QStringLiteral("asyncSelect write: %1").arg(socketErrorText(m_sockets.lastError())));
    }

    void writeEvent(SocketHandle s, int error) override
    {
        if (s != m_socket || m_done || m_sent == m_request.size())
            return;
        if (error)
            return finish(QStringLiteral("write event: %1").arg(socketErrorText(error)));
        while (m_sent < m_request.size()) {
            const int n = m_sockets.send(m_socket, m_request.constData() + m_sent, int(m_request.size() - m_sent));
            if (n == SocketError) {
                if (m_sockets.lastError() == SockErr::WouldBlock)
                    return;   // the next write event brings room for the rest
                return finish(QStringLiteral("send: %1").arg(socketErrorText(m_sockets.lastError())));
            }
            m_sent += n;
        }
        if (m_sockets.asyncSelect(m_socket, EventRead | EventClose) == SocketError)
            finish(QStringLiteral("asyncSelect read: %1").arg(socketErrorText(m_sockets.lastError())));
    }

    void readEvent(SocketHandle s, int event, int error) override
    {
        if (s != m_socket || m_done)
            return;
        if (error)
            return finish(QStringLiteral("read event: %1").arg(socketErrorText(error)));
        char buffer[4096];
        for (;;) {
            const int n = m_sockets.recv(m_socket, buffer, sizeof buffer);
            if (n == 0)
                return finish({});
            if (n == SocketError) {
                if (m_sockets.lastError() == SockErr::WouldBlock) {
                    // A close event with nothing left to read is the end too.
                    if (event & EventClose)
                        finish({});
                    return;
                }
                return finish(QStringLiteral("recv: %1").arg(socketErrorText(m_sockets.lastError())));
            }
            m_reply.append(buffer, n);
            if (m_reply.size() > ReplyLimit)
                return finish("reply too long");
        }
    }

private:
    QByteArray fail(const char *step, int err)
    {
        m_failure = QStringLiteral("%1: %2").arg(QLatin1String(step), socketErrorText(err));
        return {};
    }

    void finish(const QString &failure)
    {
        if (m_done)
            return;
        m_done = true;
        m_failure = failure;
        m_loop.quit();
    }

    AsyncSockets m_sockets;
    QEventLoop m_loop;
    SocketHandle m_socket = InvalidSocket;
    QByteArray m_request;
    qsizetype m_sent = 0;
    QByteArray m_reply;
    QString m_failure;
    bool m_done = false;
};

struct MenuLine {
    QByteArray type, title, selector, host, port;
};

QList<MenuLine> menuLines(const QByteArray &menu)
{
    QList<MenuLine> lines;
    for (const QByteArray &line : menu.split('\n')) {
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        if (text.isEmpty() || text == ".")
            continue;
        const QList<QByteArray> f = text.mid(1).split('\t');
        lines.append({text.left(1), f.value(0), f.value(1), f.value(2), f.value(3)});
    }
    return lines;
}

} // namespace

class PeersFetchTest : public QObject {
    Q_OBJECT

private:
    Peers m_peers;

    quint16 portOf(const QByteArray &server) const
    {
        return server == "pygopherd" ? m_peers.pygopherd : m_peers.gophernicus;
    }

    QByteArray fetch(quint16 port, const QByteArray &request)
    {
        AsyncFetch fetch;
        const QByteArray reply = fetch.run(port, request);
        if (!fetch.failure().isEmpty())
            qWarning("async fetch of %s failed: %s", request.constData(), qPrintable(fetch.failure()));
        return reply;
    }

    static void addServerRows(const char *what, const QByteArray &request)
    {
        for (const char *server : {"pygopherd", "gophernicus"})
            QTest::addRow("%s %s", server, what) << QByteArray(server) << request;
    }

private slots:
    void initTestCase()
    {
        m_peers = Peers::load();
        if (!m_peers.ok)
            QSKIP(qPrintable(m_peers.error));
    }

    void sameBytesAsBlockingFetch_data()
    {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<QByteArray>("request");
        addServerRows("root menu", "\r\n");
        addServerRows("text file", "/plain.txt\r\n");
        addServerRows("binary file", "/bytes.bin\r\n");
        addServerRows("picture", "/picture.gif\r\n");
        addServerRows("search", "/cgi-bin/search\tpeers\r\n");
    }

    void sameBytesAsBlockingFetch()
    {
        QFETCH(QByteArray, server);
        QFETCH(QByteArray, request);
        const QByteArray reference = peerBlockingFetch(portOf(server), request);
        QVERIFY2(!reference.isEmpty(), "the blocking fetch got nothing");
        QCOMPARE(fetch(portOf(server), request), reference);
    }

    void filesArriveByteExact_data()
    {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("file");
        for (const char *server : {"pygopherd", "gophernicus"}) {
            QTest::addRow("%s every byte value", server) << QByteArray(server) << QByteArray("/bytes.bin\r\n") << "bytes.bin";
            QTest::addRow("%s binary in sub-directory", server) << QByteArray(server) << QByteArray("/subdir/copy.bin\r\n") << "subdir/copy.bin";
            QTest::addRow("%s picture", server) << QByteArray(server) << QByteArray("/picture.gif\r\n") << "picture.gif";
        }
    }

    void filesArriveByteExact()
    {
        QFETCH(QByteArray, server);
        QFETCH(QByteArray, request);
        QFETCH(QString, file);
        const QByteArray expected = peerContentFile(m_peers, file);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(fetch(portOf(server), request), expected);
    }

    // pygopherd sends text files as stored. gophernicus ends lines with CR LF
    // and re-encodes text that is not valid UTF-8 as if it were Latin-1.
    // Neither stuffs the dot that starts a line nor appends a lone ".".
    void textFile_data()
    {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<QByteArray>("latin1Line");
        QTest::newRow("pygopherd as stored") << QByteArray("pygopherd") << false << QByteArray("Latin-1: caf\xe9");
        QTest::newRow("gophernicus converted") << QByteArray("gophernicus") << true << QByteArray("Latin-1: caf\xc3\xa9");
    }

    void textFile()
    {
        QFETCH(QByteArray, server);
        QFETCH(bool, crlf);
        QFETCH(QByteArray, latin1Line);
        QByteArray expected = peerContentFile(m_peers, "plain.txt");
        QVERIFY(expected.contains("\n.A line that starts with a dot.\n"));
        expected.replace("Latin-1: caf\xe9", latin1Line);
        if (crlf)
            expected.replace("\n", "\r\n");
        QCOMPARE(fetch(portOf(server), "/plain.txt\r\n"), expected);
    }

    // pygopherd ends a menu by closing the connection; gophernicus sends a
    // "." line (after a footer of its own info lines).
    void rootMenu_data()
    {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<bool>("endsWithDot");
        QTest::newRow("pygopherd") << QByteArray("pygopherd") << false;
        QTest::newRow("gophernicus") << QByteArray("gophernicus") << true;
    }

    void rootMenu()
    {
        QFETCH(QByteArray, server);
        QFETCH(bool, endsWithDot);
        const quint16 port = portOf(server);
        const QByteArray menu = fetch(port, "\r\n");
        QVERIFY(!menu.isEmpty());
        QCOMPARE(menu.endsWith("\r\n.\r\n"), endsWithDot);

        const QList<MenuLine> lines = menuLines(menu);
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.first().type, QByteArray("i"));
        QCOMPARE(lines.first().title, QByteArray("Tarnwick test peers: a small tree served by real servers."));

        const struct { const char *type, *title, *selector; } expected[] = {
            {"0", "Plain text", "/plain.txt"},
            {"1", "Sub-directory", "/subdir"},
            {"9", "Every byte value", "/bytes.bin"},
            {"g", "Small picture", "/picture.gif"},
            {"7", "Search the peers", "/cgi-bin/search"},
            {"0", "Form to fill in", "/form.txt"},
        };
        QList<MenuLine> links;
        for (const MenuLine &line : lines) {
            if (line.type != "i")
                links.append(line);
        }
        QCOMPARE(links.size(), qsizetype(std::size(expected)));
        for (qsizetype i = 0; i < links.size(); ++i) {
            const MenuLine &line = links.at(i);
            QCOMPARE(line.type, QByteArray(expected[i].type));
            QCOMPARE(line.title, QByteArray(expected[i].title));
            QCOMPARE(line.selector, QByteArray(expected[i].selector));
            QCOMPARE(line.host, QByteArray("127.0.0.1"));
            QCOMPARE(line.port, QByteArray::number(port));
        }
    }

    void searchScript_data()
    {
        QTest::addColumn<QByteArray>("server");
        QTest::addColumn<QByteArray>("request");
        addServerRows("query", "/cgi-bin/search\tsmall gopher\r\n");
    }

    void searchScript()
    {
        QFETCH(QByteArray, server);
        QFETCH(QByteArray, request);
        const quint16 port = portOf(server);
        const QList<MenuLine> lines = menuLines(fetch(port, request));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).title, QByteArray("Results for: small gopher"));
        QCOMPARE(lines.at(1).selector, QByteArray("/plain.txt"));
        QCOMPARE(lines.at(1).port, QByteArray::number(port));
    }

    void gopherPlusRequests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QList<QByteArray>>("contains");
        QTest::newRow("attributes with abstract")
            << QByteArray("/plain.txt\t!\r\n") << QByteArray("+-2\r\n")
            << QList<QByteArray>{"+INFO: 0plain.txt\t/plain.txt\t127.0.0.1\t%PORT%\t+\r\n", "+ADMIN:\r\n",
                                 "+VIEWS:\r\n text/plain: <0k>\r\n",
                                 "+ABSTRACT:\r\n A short abstract of the plain text.\r\n It has two lines.\r\n"};
        QTest::newRow("attributes with ask form")
            << QByteArray("/form.txt\t!\r\n") << QByteArray("+-2\r\n")
            << QList<QByteArray>{"+INFO: 0form.txt\t/form.txt\t", "+ASK:\r\n Ask: Your name?\tNobody\r\n"
                                 " Choose: Colour?\tred\tgreen\tblue\r\n Note: Thank you.\r\n"};
        QTest::newRow("menu of attribute blocks")
            << QByteArray("\t$\r\n") << QByteArray("+-2\r\n")
            << QList<QByteArray>{"+INFO: 0Plain text\t/plain.txt\t127.0.0.1\t%PORT%\t+\r\n", "+ABSTRACT:\r\n", "+ASK:\r\n"};
        QTest::newRow("document with its length")
            << QByteArray("/bytes.bin\t+\r\n") << QByteArray("+256\r\n") << QList<QByteArray>{};
        QTest::newRow("missing item")
            << QByteArray("/nothing-here\t!\r\n") << QByteArray("--2\r\n") << QList<QByteArray>{};
    }

    void gopherPlusRequests()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, header);
        QFETCH(QList<QByteArray>, contains);
        const QByteArray port = QByteArray::number(m_peers.pygopherd);
        const QByteArray reply = fetch(m_peers.pygopherd, request);
        QVERIFY2(reply.startsWith(header), reply.left(80).constData());
        for (QByteArray part : contains) {
            part.replace("%PORT%", port);
            QVERIFY2(reply.contains(part), part.constData());
        }
        if (header == "+256\r\n")
            QCOMPARE(reply.mid(header.size()), peerContentFile(m_peers, "bytes.bin"));
    }
};

QTEST_GUILESS_MAIN(PeersFetchTest)
#include "tst_peers_fetch.moc"
