// "tarnwick --dump gophers://..." against socat serving TLS in front of the
// real servers and of our fixture, with certificates this run makes.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/peers/peers.h"
#include "tests/support/programrun.h"
#include "tests/support/testcertificates.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
using programrun::Run;

// Succeeds only if the program starts, ends within 30 seconds, exits normally and returns 0. On
// failure the tool's own error text goes to the test log and *out is left as it was.
bool runTool(const QString &program, const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << program << arguments << p.readAllStandardError();
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// socat listening on a free loopback port with a certificate, passing the
// plain bytes on to a server; stopped when it goes.
class TlsFront {
public:
    ~TlsFront() { stop(); }
    // Can be called again on the same object: the old socat is stopped first, and each call picks
    // a port anew. Callers therefore have to read port after start and build their URLs from it.
    bool start(const QString &pem, quint16 target)
    {
        stop();
        port = FixtureServer::unusedPort();
        // fork keeps socat listening after a connection is taken, which is needed because the
        // probe below uses one up before the first dump. verify=0 stops socat from asking the
        // client for a certificate.
        m_process.start(QStringLiteral("socat"),
                        {QStringLiteral("OPENSSL-LISTEN:%1,bind=127.0.0.1,reuseaddr,fork,cert=%2,verify=0")
                             .arg(port)
                             .arg(pem),
                         QStringLiteral("TCP:127.0.0.1:%1").arg(target)});
        if (!m_process.waitForStarted())
            return false;
        // A started process is not yet a listening one, so the port is tried up to 100 times, 50
        // ms apart, for about 5 seconds. The probe closes without a handshake, so it is not passed
        // on to the target.
        for (int i = 0; i < 100; ++i) {
            QTcpSocketProbe probe;
            if (probe.connects(port))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    // Asks socat to end, waits up to 3 seconds, then kills it. The last wait returns at once if
    // socat has gone already and otherwise collects it, so no running process is left to the
    // QProcess destructor. Does nothing on a front that was never started.
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000))
                m_process.kill();
            m_process.waitForFinished();
        }
    }
    quint16 port = 0;

private:
    // A plain blocking connect: on loopback it is answered at once, either way, so no event loop
    // or timeout is needed.
    struct QTcpSocketProbe {
        bool connects(quint16 p)
        {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(p);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
            ::close(fd);
            return ok;
        }
    };
    QProcess m_process;
};
}

// The tests share m_dir, and with it the configuration directory in which accepted certificates
// are stored. Entries are kept by host and port, and each start of a front picks a port anew, so
// an entry left by one test is not normally met by another.
class TestDumpTls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void unknownThenAcceptedThenStoredThenChanged();
    void refusedCertificateSendsNothing();
    void caSignedCertificateForAnotherName();
    void plainServerOnTlsUrl();
    void misbehavingPeer_data();
    void misbehavingPeer();
    void certificateOutOfDate_data();
    void certificateOutOfDate();
    void storedCertificateThatHasExpired();
    void tlsServerOnPlainUrl_data();
    void tlsServerOnPlainUrl();

private:
    Run dump(const QString &url, const QStringList &options = {});
    // A self-signed certificate and key in one file, and its fingerprint.
    bool makeSelfSigned(const QString &name, const QString &commonName, QByteArray *fingerprint);

    // A certificate for localhost with the given dates, signed by itself
    // (issuer empty) or by issuer's key: `openssl req` cannot back-date one.
    bool makeDated(const QString &name, const QString &issuer, const QString &start, const QString &end,
                   QByteArray *fingerprint);

    QTemporaryDir m_dir;
    Peers m_peers;
};

// Leaves NAME.key, NAME.crt and NAME.pem in m_dir. The fingerprint is set before the PEM file is
// written, so it may be filled in although the call then fails; callers have to go by the return
// value.
bool TestDumpTls::makeSelfSigned(const QString &name, const QString &commonName, QByteArray *fingerprint)
{
    const QString key = m_dir.filePath(name + QStringLiteral(".key"));
    const QString cert = m_dir.filePath(name + QStringLiteral(".crt"));
    if (!runTool(QStringLiteral("openssl"),
                 {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                  QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                  QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                  QStringLiteral("/CN=") + commonName}))
        return false;
    // openssl prints a line such as "sha256 Fingerprint=AB:CD:...". What follows the equals sign,
    // without colons and in lower case, becomes "SHA256:abcd...", the form the program prints and
    // stores.
    QByteArray out;
    if (!runTool(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-in"), cert, QStringLiteral("-noout"),
                                             QStringLiteral("-fingerprint"), QStringLiteral("-sha256")},
                 &out))
        return false;
    *fingerprint = "SHA256:" + out.mid(out.indexOf('=') + 1).trimmed().replace(":", "").toLower();
    // Key and certificate go into one file because the servers are given a single path for both.
    // All three files close on return, so the PEM is complete on disk before a server opens it.
    QFile pem(m_dir.filePath(name + QStringLiteral(".pem")));
    QFile k(key), c(cert);
    return pem.open(QIODevice::WriteOnly) && k.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly)
           && pem.write(k.readAll() + c.readAll()) > 0;
}

bool TestDumpTls::makeDated(const QString &name, const QString &issuer, const QString &start, const QString &end,
                            QByteArray *fingerprint)
{
    return testcertificates::makeDated(m_dir.path(), name, issuer, start, end, fingerprint);
}

void TestDumpTls::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_peers = Peers::load();
    // Skipping in initTestCase skips the whole class, so the tests can use the peers' ports
    // without checking again.
    if (!m_peers.ok)
        QSKIP(qPrintable(m_peers.error));
}

// The configuration directory is the same for each call, which is how a certificate accepted in
// one run is still known in the next. Options come after the default timeout of 10 seconds, so a
// caller's own --timeout is the later of the two.
Run TestDumpTls::dump(const QString &url, const QStringList &options)
{
    return programrun::dump(url, m_dir.filePath(QStringLiteral("config")), QStringList{QStringLiteral("--timeout"), QStringLiteral("10")} + options);
}

// Follows one server through the states of trust: refused while unknown, used once accepted, used
// again from the store, and refused when another certificate turns up in place of the stored one.
// The stored run relies on the entry that the accepting run left in the configuration directory.
void TestDumpTls::unknownThenAcceptedThenStoredThenChanged()
{
    QByteArray first, second;
    QVERIFY(makeSelfSigned(QStringLiteral("first"), QStringLiteral("localhost"), &first));
    QVERIFY(makeSelfSigned(QStringLiteral("second"), QStringLiteral("localhost"), &second));
    TlsFront front;
    QVERIFY(front.start(m_dir.filePath(QStringLiteral("first.pem")), m_peers.pygopherd));
    const QString url = QStringLiteral("gophers://localhost:%1/0/plain.txt").arg(front.port);
    // The same item over the plain protocol is the reference for what the TLS runs must print.
    const Run plain = dump(QStringLiteral("gopher://localhost:%1/0/plain.txt").arg(m_peers.pygopherd));
    QCOMPARE(plain.status, 0);
    QVERIFY(!plain.out.isEmpty());

    const Run unknown = dump(url);
    QCOMPARE(unknown.status, 1);
    QVERIFY(unknown.out.isEmpty());
    QVERIFY2(unknown.err.contains("--accept-certificate " + first), unknown.err.constData());

    // Passes a fingerprint such as "SHA256:ab12" as "sha256:AB12", so the comparison must ignore
    // case in the prefix and in the digits. The line checked below shows that the stored form is
    // the usual one all the same.
    const Run accepted = dump(url, {QStringLiteral("--accept-certificate"), QString::fromLatin1(first.toUpper().replace("SHA256:", "sha256:"))});
    QCOMPARE(accepted.status, 0);
    QCOMPARE(accepted.out, plain.out);
    QFile trust(m_dir.filePath(QStringLiteral("config/trusted-certificates")));
    QVERIFY(trust.open(QIODevice::ReadOnly));
    QCOMPARE(trust.readAll(), "localhost " + QByteArray::number(front.port) + ' ' + first + '\n');
    trust.close();

    const Run stored = dump(url);
    QCOMPARE(stored.status, 0);
    QCOMPARE(stored.out, plain.out);
    // A directory too: its items name the plain server, as it says.
    const Run menu = dump(QStringLiteral("gophers://localhost:%1/").arg(front.port));
    QCOMPARE(menu.status, 0);
    QVERIFY2(menu.out.contains("\t/plain.txt\t127.0.0.1\t" + QByteArray::number(m_peers.pygopherd)), menu.out.constData());

    QVERIFY(front.start(m_dir.filePath(QStringLiteral("second.pem")), m_peers.pygopherd));
    const QString sameUrl = QStringLiteral("gophers://localhost:%1/0/plain.txt").arg(front.port);
    // The new front has a new port: store the old certificate for it.
    QVERIFY(trust.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The entry pairs the new port with the first certificate while the front now shows the
    // second, which is what a changed certificate looks like to the program.
    trust.write("localhost " + QByteArray::number(front.port) + ' ' + first + '\n');
    trust.close();
    // Naming the new fingerprint does not override a stored one that differs: the run still fails,
    // and the message must show both for comparison.
    const Run changed = dump(sameUrl, {QStringLiteral("--accept-certificate"), QString::fromLatin1(second)});
    QCOMPARE(changed.status, 1);
    QVERIFY(changed.out.isEmpty());
    QVERIFY2(changed.err.contains(first) && changed.err.contains(second), changed.err.constData());
}

// Sends the same URL twice through one front, first without and then with the accept option. The
// second run shows that the path through socat to the fixture works, so the silence of the first
// is due to the refusal.
void TestDumpTls::refusedCertificateSendsNothing()
{
    QByteArray fingerprint;
    QVERIFY(makeSelfSigned(QStringLiteral("fixture"), QStringLiteral("localhost"), &fingerprint));
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().send("iHello\tfake\t(null)\t0\r\n.\r\n"));
    QVERIFY(server.start());
    TlsFront front;
    QVERIFY(front.start(m_dir.filePath(QStringLiteral("fixture.pem")), server.port()));
    const Run refused = dump(QStringLiteral("gophers://127.0.0.1:%1/1/secret").arg(front.port));
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(fingerprint), refused.err.constData());
    // socat connects on to the fixture only once the handshake is done; the
    // request must not have followed it.
    if (server.waitForConnections(1, 1000))
        QCOMPARE(server.received(0), QByteArray());

    const Run accepted = dump(QStringLiteral("gophers://127.0.0.1:%1/1/secret").arg(front.port),
                              {QStringLiteral("--accept-certificate"), QString::fromLatin1(fingerprint)});
    QCOMPARE(accepted.status, 0);
    QCOMPARE(accepted.out, QByteArray("i\tHello\tfake\t(null)\t0\n"));
}

void TestDumpTls::caSignedCertificateForAnotherName()
{
    // A test CA the system does not know, and a certificate it signed for
    // another name: refused as unknown, with its fingerprint, all the same.
    QByteArray caPrint, fingerprint;
    QVERIFY(makeSelfSigned(QStringLiteral("ca"), QStringLiteral("Tarnwick Test CA"), &caPrint));
    const QString key = m_dir.filePath(QStringLiteral("other.key"));
    const QString csr = m_dir.filePath(QStringLiteral("other.csr"));
    const QString cert = m_dir.filePath(QStringLiteral("other.crt"));
    QVERIFY(runTool(QStringLiteral("openssl"),
                    {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                     QStringLiteral("-keyout"), key, QStringLiteral("-out"), csr, QStringLiteral("-subj"),
                     QStringLiteral("/CN=elsewhere.invalid")}));
    // -CAcreateserial is needed because a CA made a moment ago has no serial number file yet.
    QVERIFY(runTool(QStringLiteral("openssl"),
                    {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), csr, QStringLiteral("-CA"),
                     m_dir.filePath(QStringLiteral("ca.crt")), QStringLiteral("-CAkey"), m_dir.filePath(QStringLiteral("ca.key")),
                     QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-out"), cert}));
    QFile pem(m_dir.filePath(QStringLiteral("other.pem")));
    QFile k(key), c(cert);
    QVERIFY(pem.open(QIODevice::WriteOnly) && k.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly));
    pem.write(k.readAll() + c.readAll());
    pem.close();
    TlsFront front;
    QVERIFY(front.start(pem.fileName(), m_peers.pygopherd));
    const Run r = dump(QStringLiteral("gophers://localhost:%1/0/plain.txt").arg(front.port));
    QCOMPARE(r.status, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains("--accept-certificate SHA256:"), r.err.constData());
}

void TestDumpTls::plainServerOnTlsUrl()
{
    const Run r = dump(QStringLiteral("gophers://127.0.0.1:%1/").arg(m_peers.gophernicus));
    QCOMPARE(r.status, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains("does not offer TLS"), r.err.constData());
}

void TestDumpTls::misbehavingPeer_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");   // a part of standard error

    // 14 bytes: two lines of 5 characters, each with its CR LF. That is the 14 in "+14" and in the
    // message about 14 of 100 bytes.
    const QByteArray text = "line1\r\nline2\r\n";
    // The length header, not the missing close_notify, says whether it is whole.
    QTest::newRow("no close_notify after a whole +N reply")
        << "reply" << "+14\r\n" + text << 0 << QByteArray("line1\nline2\n") << QByteArray();
    // What did arrive is still printed, so the failing status and the message, not an empty
    // output, tell the user that the text is cut short.
    QTest::newRow("no close_notify before the +N reply is whole")
        << "reply" << "+100\r\n" + text << 1 << QByteArray("line1\nline2\n")
        << QByteArray("Transfer cut off after 14 of 100 bytes");
    QTest::newRow("reset mid-handshake") << "reset" << QByteArray() << 1 << QByteArray() << QByteArray("[10054]");
    QTest::newRow("handshake that stalls") << "stall" << QByteArray() << 124 << QByteArray() << QByteArray("Timed out");
}

void TestDumpTls::misbehavingPeer()
{
    QFETCH(QString, mode);
    QFETCH(QByteArray, reply);
    QByteArray fingerprint;
    QVERIFY(makeSelfSigned(QStringLiteral("peer"), QStringLiteral("localhost"), &fingerprint));
    QProcess peer;
    // The reply is passed as hex so that its CR LF pairs come through the command line as ordinary
    // characters.
    peer.start(QStringLiteral("python3"),
               {qEnvironmentVariable("TARNWICK_SOURCE_DIR") + QStringLiteral("/tests/dump/tlspeer.py"),
                m_dir.filePath(QStringLiteral("peer.pem")), mode, QString::fromLatin1(reply.toHex())});
    // Waits for the peer's first line, its port number; text that is not a number converts to 0
    // and fails the check below.
    QVERIFY(peer.waitForReadyRead(10000));
    const int port = peer.readLine().trimmed().toInt();
    QVERIFY(port > 0);
    // The certificate is accepted in advance, so the rows test how the connection behaves and not
    // the trust decision. One second of timeout keeps the stalling row short.
    const Run r = dump(QStringLiteral("gophers://localhost:%1/0/t").arg(port),
                       {QStringLiteral("--accept-certificate"), QString::fromLatin1(fingerprint),
                        QStringLiteral("--timeout"), QStringLiteral("1")});
    // Stopped before the first check, since a failing check returns from the function at once.
    peer.kill();
    peer.waitForFinished();
    QTEST(r.status, "status");
    QTEST(r.out, "out");
    QFETCH(QByteArray, err);
    QVERIFY2(r.err.contains(err), r.err.constData());
}

void TestDumpTls::certificateOutOfDate_data()
{
    QTest::addColumn<QString>("issuer");   // empty: signed by itself
    // Dates are written as YYYYMMDDHHMMSSZ in UTC: 20250201000000Z is the "2025-02-01 00:00 UTC"
    // of the message.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");   // a part of standard error

    // The chain's verdict on a self-signed certificate is "self-signed"
    // alone; the dates must still be named to a user deciding to trust it.
    QTest::newRow("self-signed, expired, first use")
        << QString() << "20250101000000Z" << "20250201000000Z" << 1
        << QByteArray("is not trusted (self-signed certificate; it expired on 2025-02-01 00:00 UTC)");
    QTest::newRow("self-signed, not valid yet")
        << QString() << "20990101000000Z" << "20990201000000Z" << 1
        << QByteArray("is not trusted (self-signed certificate; it is not valid before 2099-01-01 00:00 UTC)");
    // With the test CA in the system's store: the row in date passes
    // unasked, which shows the store trusts the CA; the expired one is
    // refused on its date, not let through.
    QTest::newRow("trusted CA, in date") << "dated-ca" << "20250101000000Z" << "20991231000000Z" << 0 << QByteArray();
    QTest::newRow("trusted CA, expired")
        << "dated-ca" << "20250101000000Z" << "20250201000000Z" << 1
        << QByteArray("is not trusted (it expired on 2025-02-01 00:00 UTC).\nIts fingerprint is SHA256:");
}

void TestDumpTls::certificateOutOfDate()
{
    QFETCH(QString, issuer);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    QByteArray caPrint, fingerprint;
    // Made by whichever of the two CA rows runs first and reused by the other, so either row can
    // also be run alone.
    if (!issuer.isEmpty() && !QFile::exists(m_dir.filePath(issuer + QStringLiteral(".crt"))))
        QVERIFY(makeSelfSigned(issuer, QStringLiteral("Tarnwick Dated Test CA"), &caPrint));
    // Turns the row's tag into a file name: "trusted CA, expired" gives
    // "dated-trusted-CA-expired". Each row gets its own files this way.
    const QString name = QStringLiteral("dated-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(','));
    QVERIFY(makeDated(name, issuer, start, end, &fingerprint));
    TlsFront front;
    QVERIFY(front.start(m_dir.filePath(name + QStringLiteral(".pem")), m_peers.pygopherd));
    const QString url = QStringLiteral("gophers://localhost:%1/0/plain.txt").arg(front.port);
    // OpenSSL takes its default trusted certificates from the file this variable names. It is set
    // for this one run and cleared straight after, before any check can return early, so later
    // tests do not find the CA trusted.
    if (!issuer.isEmpty())
        qputenv("SSL_CERT_FILE", QFile::encodeName(m_dir.filePath(issuer + QStringLiteral(".crt"))));
    const Run r = dump(url);
    qunsetenv("SSL_CERT_FILE");
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(err), r.err.constData());
    // A refusal must still offer the fingerprint, so that the user can accept an out-of-date
    // certificate knowingly. A certificate in order must not be mentioned on standard error at
    // all.
    if (status != 0) {
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("--accept-certificate " + fingerprint), r.err.constData());
    } else {
        QVERIFY(!r.out.isEmpty());
        QVERIFY2(!r.err.contains("certificate"), r.err.constData());
    }
}

void TestDumpTls::storedCertificateThatHasExpired()
{
    // The stored fingerprint still matches, so it is the certificate the
    // user chose: it is used, and the run says that it has expired.
    QByteArray fingerprint;
    QVERIFY(makeDated(QStringLiteral("expired-stored"), QString(), QStringLiteral("20250101000000Z"),
                      QStringLiteral("20250201000000Z"), &fingerprint));
    TlsFront front;
    QVERIFY(front.start(m_dir.filePath(QStringLiteral("expired-stored.pem")), m_peers.pygopherd));
    const QString url = QStringLiteral("gophers://localhost:%1/0/plain.txt").arg(front.port);
    const Run plain = dump(QStringLiteral("gopher://localhost:%1/0/plain.txt").arg(m_peers.pygopherd));
    QVERIFY(!plain.out.isEmpty());
    // Accepting works for an expired certificate too and stores it; the next run gets no option
    // and depends on that entry.
    const Run accepted = dump(url, {QStringLiteral("--accept-certificate"), QString::fromLatin1(fingerprint)});
    QCOMPARE(accepted.status, 0);
    const Run stored = dump(url);
    QCOMPARE(stored.status, 0);
    QCOMPARE(stored.out, plain.out);
    QCOMPARE(stored.err, "The certificate of localhost:" + QByteArray::number(front.port)
                             + " is the one you trust, but it expired on 2025-02-01 00:00 UTC.\n");
}

void TestDumpTls::tlsServerOnPlainUrl_data()
{
    QTest::addColumn<QString>("peer");       // fixture, socat or python
    QTest::addColumn<QByteArray>("reply");   // the fixture's
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");     // a part of standard error; PORT is the peer's

    // The bytes gnutls-serv answers "abc\r\n" or any longer request with,
    // then it closes. It listens on every interface, so the fixture plays it.
    const QByteArray alert = QByteArray::fromHex("1503030002020a");
    // PORT is filled in by the test once the server has one, because the rows are built before any
    // server runs.
    QTest::newRow("GnuTLS's alert") << "fixture" << alert << "/0/plain.txt" << 1 << QByteArray()
                                    << QByteArray("localhost:PORT answered with TLS; try gophers://localhost:PORT/0/plain.txt\n");
    QTest::newRow("GnuTLS's alert, a directory") << "fixture" << alert << "/1abc" << 1 << QByteArray()
                                                 << QByteArray("answered with TLS; try gophers://localhost:PORT/1abc\n");
    // A text that only starts with the same bytes is shown as it is.
    QTest::newRow("an alert's bytes, then a text") << "fixture" << alert + "\r\nmore text\r\n.\r\n" << "/0/t" << 0
                                                   << QByteArray::fromHex("150303000202") + "\n\nmore text\n" << QByteArray();
    // OpenSSL waits for the rest of a record header (5 bytes) after a
    // shorter request, and drops the connection without a word after a
    // longer one: the first ends by the timeout, the second as a cut-off
    // reply, and neither shows anything.
    QTest::newRow("socat, request shorter than a record header") << "socat" << QByteArray() << "/" << 124 << QByteArray()
                                                                 << QByteArray("Timed out");
    // "/0/plain.txt" sends "/plain.txt" and CR LF, 12 bytes, which is past the 5 of a record
    // header, while "/" in the row above sends only the 2 bytes of CR LF.
    QTest::newRow("socat, longer request") << "socat" << QByteArray() << "/0/plain.txt" << 1 << QByteArray()
                                           << QByteArray("the server reset the connection");
    QTest::newRow("Python ssl, request shorter than a record header") << "python" << QByteArray() << "/" << 124 << QByteArray()
                                                                      << QByteArray("Timed out");
    QTest::newRow("Python ssl, longer request") << "python" << QByteArray() << "/0/plain.txt" << 1 << QByteArray()
                                                << QByteArray("the server reset the connection");
}

void TestDumpTls::tlsServerOnPlainUrl()
{
    QFETCH(QString, peer);
    QFETCH(QByteArray, reply);
    QFETCH(QString, path);
    QByteArray fingerprint;
    // One certificate is made by the first row to run and kept for the others.
    if (!QFile::exists(m_dir.filePath(QStringLiteral("plainurl.pem"))))
        QVERIFY(makeSelfSigned(QStringLiteral("plainurl"), QStringLiteral("localhost"), &fingerprint));
    FixtureServer server;
    TlsFront front;
    QProcess python;
    quint16 port = 0;
    if (peer == QLatin1String("fixture")) {
        server.setDefaultScript(Script().expectLine().send(reply).close());
        QVERIFY(server.start());
        port = server.port();
    } else if (peer == QLatin1String("socat")) {
        QVERIFY(front.start(m_dir.filePath(QStringLiteral("plainurl.pem")), m_peers.pygopherd));
        port = front.port;
    } else {
        python.start(QStringLiteral("python3"), {qEnvironmentVariable("TARNWICK_SOURCE_DIR") + QStringLiteral("/tests/dump/tlspeer.py"),
                                                 m_dir.filePath(QStringLiteral("plainurl.pem")), QStringLiteral("reply")});
        QVERIFY(python.waitForReadyRead(10000));
        port = quint16(python.readLine().trimmed().toInt());
        QVERIFY(port > 0);
    }
    const Run r = dump(QStringLiteral("gopher://localhost:%1%2").arg(port).arg(path), {QStringLiteral("--timeout"), QStringLiteral("1")});
    // Has no effect in rows that never started Python, and comes before the checks because a
    // failing check returns early.
    python.kill();
    python.waitForFinished();
    QTEST(r.status, "status");
    QTEST(r.out, "out");
    QFETCH(QByteArray, err);
    err.replace("PORT", QByteArray::number(port));
    QVERIFY2(r.err.contains(err), r.err.constData());
}

QTEST_GUILESS_MAIN(TestDumpTls)
#include "tst_dumptls.moc"
