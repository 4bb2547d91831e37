// "tarnwick --dump" against a scripted server whose replies are not whole:
// what arrived is printed, the run says why it is incomplete and ends with
// a non-zero status, and a whole reply is never mistaken for a cut one.
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <sys/resource.h>

#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

class TestDumpIncomplete : public QObject {
    Q_OBJECT
private slots:
    void replies_data();
    void replies();
};

void TestDumpIncomplete::replies_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<Script>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");   // a part of standard error
    const Script request = Script().expectLine();
    const QByteArray text = "line1\r\nline2\r\n";
    QTest::newRow("length header whole, bytes past it dropped")
        << QByteArray("/0/t") << Script(request).send("+14\r\n" + text + "stray\r\n").delay(300).close() << 0
        << QByteArray("line1\nline2\n") << QByteArray();
    QTest::newRow("length header, closed short")
        << QByteArray("/0/t") << Script(request).send("+100\r\n" + text).close() << 1
        << QByteArray("line1\nline2\n") << QByteArray("Transfer cut off after 14 of 100 bytes");
    QTest::newRow("directory reset mid-line")
        << QByteArray("/1/d") << Script(request).send("0One\t/one\th\t70\r\n0Par").delay(200).reset() << 1
        << QByteArray("0\tOne\t/one\th\t70\n") << QByteArray("the server reset the connection");
    QTest::newRow("whole error reply held open")
        << QByteArray("/0/t") << Script(request).send("--1\r\n1 admin\r\nNo such file\r\n.\r\n").delay(60000).close()
        << 1 << QByteArray() << QByteArray("This item is not available!");
}

void TestDumpIncomplete::replies()
{
    QFETCH(QByteArray, path);
    QFETCH(Script, script);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    FixtureServer server;
    server.enqueueScript(script);
    QVERIFY(server.start());

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TWK_CONFIG"), QDir::tempPath() + QStringLiteral("/tarnwick-dump-test-none"));
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tarnwick"),
            {QStringLiteral("--dump"), QStringLiteral("gopher://127.0.0.1:%1%2").arg(server.port()).arg(QString::fromLatin1(path))});
    QVERIFY(p.waitForFinished(30000));
    // Each reply ends by itself well before any server close, which comes
    // after a minute; a loaded machine may take seconds to start the dump.
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    const QByteArray stderrText = p.readAllStandardError();
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == status, stderrText.constData());
    QCOMPARE(p.readAllStandardOutput(), out);
    QVERIFY2(stderrText.contains(err), stderrText.constData());
    if (err.isEmpty())
        QVERIFY(stderrText.isEmpty());
    rusage usage{};
    QCOMPARE(getrusage(RUSAGE_CHILDREN, &usage), 0);
    QVERIFY2(usage.ru_maxrss < 200 * 1024, qPrintable(QString::number(usage.ru_maxrss)));   // KiB
}

QTEST_GUILESS_MAIN(TestDumpIncomplete)
#include "tst_dump_incomplete.moc"
