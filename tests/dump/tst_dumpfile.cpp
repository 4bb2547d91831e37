// "tarnwick --dump URL > FILE" for a file item: the item's exact bytes on
// standard output, from the fixture server and the real servers, at any size
// in flat memory, and a failing output reported as a failure.
#include <QCryptographicHash>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "tests/peers/peers.h"
#include "tests/support/memoryfigures.h"
#include "tools/fixture/fixtureserver.h"

extern char **environ;

using fixture::FixtureServer;
using fixture::Script;

namespace {

struct Run {
    int status = -1;
    QByteArray err;
    long peakKilobytes = 0;   // the process's own high-water mark of resident memory
};

// Run as a child of its own, so wait4 gives exactly its peak memory.
Run dumpTo(const QString &url, const QString &outPath, const QString &scratch, rlim_t fileSizeLimit = RLIM_INFINITY)
{
    Run run;
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationDirPath() + "/tarnwick");
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray out = QFile::encodeName(outPath);
    const QByteArray errPath = QFile::encodeName(scratch + "/stderr.txt");
    const QByteArray config = "TWK_CONFIG=" + QFile::encodeName(scratch + "/no-config");
    std::vector<char *> env;
    for (char **e = environ; *e; ++e)
        if (strncmp(*e, "TWK_CONFIG=", 11) != 0)
            env.push_back(*e);
    env.push_back(const_cast<char *>(config.constData()));
    env.push_back(nullptr);
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>("--dump"),
                    const_cast<char *>(urlBytes.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child starts with the size signal's default action, as from a
    // shell, and the limit is ours only while it is being started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (fileSizeLimit != RLIM_INFINITY) {
        rlimit limited = saved;
        limited.rlim_cur = fileSizeLimit;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.constData(), &actions, &attributes, argv, env.data());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return run;
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.peakKilobytes = usage.ru_maxrss;
    QFile err(QFile::decodeName(errPath));
    if (err.open(QIODevice::ReadOnly))
        run.err = err.readAll();
    return run;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray sha256Of(const QString &path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return "<unreadable>";
    return hash.result().toHex();
}

QByteArray everyByte()
{
    QByteArray bytes;
    for (int round = 0; round < 40; ++round)
        for (int i = 0; i < 256; ++i)
            bytes += char(i);
    return bytes;
}

} // namespace

class TestDumpFile : public QObject {
    Q_OBJECT
private slots:
    void exactBytesFromTheFixture_data();
    void exactBytesFromTheFixture();
    void exactBytesFromThePeers_data();
    void exactBytesFromThePeers();
    void largeItemInFlatMemory();
    void failingOutputIsAFailure();
    void fileSizeLimitIsAFailure();

private:
    QTemporaryDir m_dir;
};

void TestDumpFile::exactBytesFromTheFixture_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("chunk");
    const QByteArray bytes = everyByte();
    QTest::newRow("every byte value, one piece") << bytes << bytes << 0;
    QTest::newRow("every byte value, in small pieces") << bytes << bytes << 7;
    // A binary is never taken to end at a line with a period.
    QTest::newRow("end line kept") << QByteArray("ab\r\n.\r\ncd\r\n.\r\n") << QByteArray("ab\r\n.\r\ncd\r\n.\r\n") << 3;
    QTest::newRow("length header split, taken off") << "+10240\r\n" + bytes << bytes << 3;
}

void TestDumpFile::exactBytesFromTheFixture()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, expected);
    QFETCH(int, chunk);
    FixtureServer server;
    server.setDefaultScript(chunk ? Script().expectLine().sendChunks(reply, chunk, 1).close()
                                  : Script().expectLine().send(reply).close());
    QVERIFY(server.start());
    const QString out = m_dir.filePath("fixture.out");
    const Run run = dumpTo(QStringLiteral("gopher://127.0.0.1:%1/9/item.bin").arg(server.port()), out, m_dir.path());
    QVERIFY2(run.status == 0, run.err.constData());
    QCOMPARE(fileBytes(out), expected);
    QCOMPARE(server.received(0), QByteArray("/item.bin\r\n"));
}

void TestDumpFile::exactBytesFromThePeers_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("item");
    for (const char *server : {"pygopherd", "gophernicus"}) {
        QTest::addRow("%s binary", server) << server << "9/bytes.bin";
        QTest::addRow("%s picture", server) << server << "g/picture.gif";
    }
}

void TestDumpFile::exactBytesFromThePeers()
{
    QFETCH(QString, server);
    QFETCH(QString, item);
    const Peers peers = Peers::load();
    if (!peers.ok)
        QSKIP(qPrintable(peers.error));
    const quint16 port = server == "pygopherd" ? peers.pygopherd : peers.gophernicus;
    const QString out = m_dir.filePath("peer.out");
    const Run run = dumpTo(QStringLiteral("gopher://127.0.0.1:%1/%2").arg(port).arg(item), out, m_dir.path());
    QVERIFY2(run.status == 0, run.err.constData());
    const QString served = peers.contentPath(item.mid(2));
    QVERIFY(QFileInfo(served).size() > 0);
    QCOMPARE(sha256Of(out), sha256Of(served));
}

void TestDumpFile::largeItemInFlatMemory()
{
    // The small run is the measure of the program itself.
    const QString small = m_dir.filePath("small.bin"), big = m_dir.filePath("big.bin");
    {
        QFile f(small);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(everyByte());
    }
    {
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray block = everyByte().repeated(100);   // 1 MB
        for (int i = 0; i < 50; ++i)
            QCOMPARE(f.write(block), qint64(block.size()));
    }
    FixtureServer server;
    server.enqueueScript(Script().expectLine().sendFile(small).close());
    server.enqueueScript(Script().expectLine().sendFile(big).close());
    QVERIFY(server.start());
    const QString url = QStringLiteral("gopher://127.0.0.1:%1/9/x").arg(server.port());
    const Run baseline = dumpTo(url, m_dir.filePath("small.out"), m_dir.path());
    QVERIFY2(baseline.status == 0, baseline.err.constData());
    const Run large = dumpTo(url, m_dir.filePath("big.out"), m_dir.path());
    QVERIFY2(large.status == 0, large.err.constData());
    QCOMPARE(sha256Of(m_dir.filePath("big.out")), sha256Of(big));
    qInfo("peak memory: %ld KB for 10 KB, %ld KB for 50 MB", baseline.peakKilobytes, large.peakKilobytes);
    // Flat: a few receive buffers more at most, nowhere near the item's size.
    // The sanitizer keeps freed buffers aside for a while, so there it is
    // only held to less than half the item.
    const long boundKb = memoryfigures::kBoundsHold ? 4 * 1024 : 25 * 1024;
    QVERIFY2(large.peakKilobytes - baseline.peakKilobytes < boundKb,
             qPrintable(QStringLiteral("%1 KB against %2 KB").arg(large.peakKilobytes).arg(baseline.peakKilobytes)));
}

void TestDumpFile::failingOutputIsAFailure()
{
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("no /dev/full on this system");
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().send(everyByte()).close());
    QVERIFY(server.start());
    const Run run = dumpTo(QStringLiteral("gopher://127.0.0.1:%1/9/x").arg(server.port()), "/dev/full", m_dir.path());
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QByteArray("Error writing standard output\n"
                                 "The disk is full, you will have to do some cleanup first.\n"));
}

void TestDumpFile::fileSizeLimitIsAFailure()
{
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().send(everyByte()).close());
    QVERIFY(server.start());
    const QString out = m_dir.filePath("limited.out");
    const Run run = dumpTo(QStringLiteral("gopher://127.0.0.1:%1/9/x").arg(server.port()), out, m_dir.path(), 4096);
    // A failed write, said as such; not the end of the program by signal.
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QByteArray("Error writing standard output\n"
                                 "The disk is full, you will have to do some cleanup first.\n"));
    QCOMPARE(fileBytes(out), everyByte().left(4096));
}

QTEST_GUILESS_MAIN(TestDumpFile)
#include "tst_dumpfile.moc"
