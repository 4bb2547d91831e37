// The real program ended from outside: by a signal (a session that ends,
// a closed terminal, Ctrl+C) or by its display going away. A download it
// named itself must go with it, as it does at a normal exit.
#include <QtTest>

#include <csignal>

#include "tests/peers/peers.h"

namespace {

void writeSettings(const QString &dir, const QString &downloads)
{
    QDir().mkpath(dir);
    QFile file(dir + "/tarnwick.ini");
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the settings");
    file.write("[Options]\r\nAuto File Name=1\r\nAuto View File=0\r\n[Directories]\r\nDownload directory="
               + QFile::encodeName(downloads) + "\r\n");
}

// An X server of our own, on the display number it picks.
struct XServer {
    QProcess process;
    QString display;
    bool start()
    {
        process.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
        if (!process.waitForStarted(5000))
            return false;
        QByteArray number;
        QElapsedTimer timer;
        timer.start();
        while (!number.endsWith('\n') && timer.elapsed() < 10000) {
            process.waitForReadyRead(200);
            number += process.readAllStandardOutput();
        }
        display = ':' + QString::fromLatin1(number.trimmed());
        return number.endsWith('\n');
    }
    ~XServer()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

} // namespace

class TestExitSignals : public QObject {
    Q_OBJECT
private slots:
    void markedDownloadGoesWithTheProgram_data();
    void markedDownloadGoesWithTheProgram();
};

void TestExitSignals::markedDownloadGoesWithTheProgram_data()
{
    QTest::addColumn<int>("signalNumber");   // 0: the display goes away
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("display gone") << 0;
}

void TestExitSignals::markedDownloadGoesWithTheProgram()
{
    QFETCH(int, signalNumber);
    const Peers peers = Peers::load();
    if (!peers.ok)
        QSKIP(qPrintable(peers.error));
    XServer x;
    if (signalNumber == 0) {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("no Xvfb on this system");
        QVERIFY2(x.start(), "Xvfb did not start");
    }
    QTemporaryDir root;
    const QString downloads = root.filePath("downloads");
    QVERIFY(QDir().mkpath(downloads));
    writeSettings(root.filePath("config"), downloads);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TWK_CONFIG", root.filePath("config"));
    if (signalNumber == 0) {
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", x.display);
    }
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationDirPath() + "/tarnwick",
                  {"--new-instance", QStringLiteral("gopher://127.0.0.1:%1/9/bytes.bin").arg(peers.gophernicus)});
    QVERIFY(program.waitForStarted(5000));
    const QString file = downloads + "/bytes.bin";
    const qint64 size = QFileInfo(peers.contentPath("bytes.bin")).size();
    QVERIFY(size > 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() == size, 20000);

    if (signalNumber)
        ::kill(pid_t(program.processId()), signalNumber);
    else
        x.process.kill();
    QVERIFY(program.waitForFinished(20000));
    if (signalNumber) {
        // Ended as Quit ends it, with the signal in its status.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 128 + signalNumber);
    }
    QVERIFY(!QFile::exists(file));
}

QTEST_GUILESS_MAIN(TestExitSignals)
#include "tst_exitsignals.moc"
