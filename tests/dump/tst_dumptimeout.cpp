// "tarnwick --dump" against servers that stall: every run ends by itself,
// with the reason on standard error and a failing status; on standard
// output only the items a stalled menu did send, nothing of a text.
#include <QtTest>

#include "tests/support/programrun.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
using programrun::Run;

Run dump(const QString &url, const QStringList &options)
{
    return programrun::dump(url, programrun::noConfig(QStringLiteral("dump-test")), options);
}

// Held open far longer than any run may take.
constexpr int kForever = 60000;

QByteArray menu(int items)
{
    QByteArray text;
    for (int i = 0; i < items; ++i)
        text += "0Item " + QByteArray::number(i) + "\t/" + QByteArray::number(i) + "\t127.0.0.1\t70\r\n";
    return text + ".\r\n";
}
}

class TestDumpTimeout : public QObject {
    Q_OBJECT
private slots:
    void stalledReplyEnds_data();
    void stalledReplyEnds();
    void steadyReplyOutlastsTheTimeout();
};

void TestDumpTimeout::stalledReplyEnds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Script>("script");
    // "%1" stands for the port; empty when any message will do.
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("status");   // -1: any failing status
    QTest::addColumn<QByteArray>("out");   // "*": any whole item lines

    const QString silence = QStringLiteral("Timed out: nothing arrived from 127.0.0.1:%1 for 1 second.\n");
    QTest::newRow("silent server") << "/0/doc" << Script().expectLine().delay(kForever) << silence << 124 << QByteArray();
    QTest::newRow("short +N reply held open")
        << "/0/doc" << Script().expectLine().send("+100\r\nonly this").delay(kForever) << silence << 124 << QByteArray();
    QTest::newRow("+-1 reply without its end line")
        << "/0/doc" << Script().expectLine().send("+-1\r\nline one\r\nline two\r\n").delay(kForever) << silence
        << 124 << QByteArray();
    QTest::newRow("menu without its end line")
        << "/1/" << Script().expectLine().send("0Doc\t/doc\t127.0.0.1\t70\r\n0Cut\t/c").delay(kForever) << silence
        << 124 << QByteArray("0\tDoc\t/doc\t127.0.0.1\t70\n");
    // Ten bytes a second never leave the connection idle.
    QTest::newRow("endless drip")
        << "/1/" << Script().expectLine().sendChunks(menu(1000), 1, 100)
        << QStringLiteral("Timed out: 127.0.0.1:%1 sent only ") << 124 << QByteArray("*");
    // Complete at its end line, whichever rule notices first.
    QTest::newRow("complete --1 reply held open")
        << "/0/doc" << Script().expectLine().send("--1\r\nNo such item.\r\n.\r\n").delay(kForever) << QString() << -1 << QByteArray();
}

void TestDumpTimeout::stalledReplyEnds()
{
    QFETCH(QString, path);
    QFETCH(Script, script);
    QFETCH(QString, message);
    QFETCH(int, status);
    QFETCH(QByteArray, out);

    FixtureServer server;
    server.enqueueScript(script);
    QVERIFY(server.start());
    const Run r = dump(QStringLiteral("gopher://127.0.0.1:%1%2").arg(server.port()).arg(path),
                       {QStringLiteral("--timeout"), QStringLiteral("1")});
    QVERIFY2(r.finished, "the dump waited for the server");
    // Its own second, not the default minute, with room for a loaded
    // machine's slow start.
    QVERIFY2(r.ms < 20000, qPrintable(QString::number(r.ms)));
    if (out == "*") {
        for (const QByteArray &line : r.out.split('\n'))
            QVERIFY2(line.isEmpty() || line.startsWith("0\tItem "), line.constData());
        QVERIFY(r.out.isEmpty() || r.out.endsWith('\n'));
    } else {
        QCOMPARE(r.out, out);
    }
    if (status < 0)
        QVERIFY(r.status != 0);
    else
        QCOMPARE(r.status, status);
    QVERIFY2(!r.err.isEmpty(), "no reason given");
    if (!message.isEmpty()) {
        QVERIFY2(r.err.startsWith(message.arg(server.port()).toUtf8()), r.err.constData());
        QVERIFY2(r.ms >= 900, qPrintable(QString::number(r.ms)));
    }
}

void TestDumpTimeout::steadyReplyOutlastsTheTimeout()
{
    // 200 bytes a second for about two seconds: slow, but never idle
    // and never a drip.
    FixtureServer server;
    server.enqueueScript(Script().expectLine().sendChunks(menu(20), 10, 50));
    QVERIFY(server.start());
    const Run r = dump(QStringLiteral("gopher://127.0.0.1:%1/1/").arg(server.port()),
                       {QStringLiteral("--timeout"), QStringLiteral("1")});
    QVERIFY(r.finished);
    QVERIFY2(r.ms > 1500, qPrintable(QString::number(r.ms)));
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out.count('\n'), 20);
    QVERIFY2(r.err.isEmpty(), r.err.constData());
}

QTEST_GUILESS_MAIN(TestDumpTimeout)
#include "tst_dumptimeout.moc"
