// A second start of the real program while one runs: its URL opens in the
// running program and the second start ends; --new-instance runs apart.
// Every process is offscreen, with a runtime and configuration directory
// of the test's own, and fetches from a fixture server on loopback.
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

class TestHandOff : public QObject {
    Q_OBJECT
private slots:
    void secondStartOpensInTheFirst();

private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_run.path());
        env.insert(QStringLiteral("TWK_CONFIG"), m_config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    void start(QProcess &process, const QStringList &arguments) const
    {
        process.setProcessEnvironment(environment());
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tarnwick"), arguments);
    }
    QString url(const char *selector) const
    {
        return QStringLiteral("gopher://127.0.0.1:%1/1/%2").arg(m_server.port()).arg(QLatin1String(selector));
    }
    static void stop(QProcess &process)
    {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    QTemporaryDir m_run;
    QTemporaryDir m_config;
    FixtureServer m_server;
};

void TestHandOff::secondStartOpensInTheFirst()
{
    m_server.setDefaultScript(Script().expectLine().send("iA directory of one line\t\terror.host\t1\r\n.\r\n"));
    QVERIFY(m_server.start());

    QProcess first;
    start(first, {url("first")});
    QVERIFY(m_server.waitForConnections(1, 20000));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.received(0), QByteArray("/first\r\n"), 5000);

    // The second start hands over and ends; the first fetches its URL.
    QProcess second;
    QElapsedTimer clock;
    clock.start();
    start(second, {url("second")});
    QVERIFY(second.waitForFinished(10000));
    const qint64 handOffMs = clock.elapsed();
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(m_server.waitForConnections(2, 10000));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.received(1), QByteArray("/second\r\n"), 5000);
    QCOMPARE(first.state(), QProcess::Running);
    qInfo("hand-off took %lld ms", handOffMs);

    // Without a URL it only brings the running program forward.
    QProcess bare;
    start(bare, {});
    QVERIFY(bare.waitForFinished(10000));
    QCOMPARE(bare.exitCode(), 0);
    QTest::qWait(300);
    QCOMPARE(m_server.connectionCount(), 2);

    // --new-instance keeps running with a window of its own.
    QProcess separate;
    start(separate, {QStringLiteral("--new-instance"), url("third")});
    QVERIFY(m_server.waitForConnections(3, 20000));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.received(2), QByteArray("/third\r\n"), 5000);
    QVERIFY(!separate.waitForFinished(500));
    QCOMPARE(first.state(), QProcess::Running);

    stop(separate);
    stop(first);
    QCOMPARE(first.readAllStandardError().contains("needs a graphical display"), false);
}

QTEST_GUILESS_MAIN(TestHandOff)
#include "tst_handoff.moc"
