// "tarnwick --dump" against a server whose menu never ends, run as a user
// runs it: a separate process, whose exit, output and peak memory are
// checked. The directory stops at the items it keeps, says so, ends with a
// failure status, and its memory stays near the bytes it kept.
#include <QtTest>

#include "tests/support/memoryfigures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "directory/model/gopherdir.h"
#include "tools/fixture/fixtureserver.h"

extern char **environ;

using fixture::FixtureServer;
using fixture::Script;

namespace {

using memoryfigures::kBoundsHold;

struct Run {
    bool exited = false;
    int status = -1;
    double peakMb = 0;   // the child's high-water mark of resident memory
    QByteArray err;
    qsizetype lines = 0;
    QByteArray lastLine;
};

Run dump(const QString &url, const QString &dir)
{
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationDirPath() + "/tarnwick");
    const QByteArray urlBytes = url.toLatin1();
    const QByteArray outPath = QFile::encodeName(dir + "/out"), errPath = QFile::encodeName(dir + "/err");
    std::vector<char *> argv{const_cast<char *>(program.constData()), const_cast<char *>("--dump"),
                             const_cast<char *>(urlBytes.constData()), nullptr};
    std::vector<QByteArray> envBytes;
    for (char **e = environ; *e; ++e)
        envBytes.emplace_back(*e);
    envBytes.push_back("TWK_CONFIG=" + QFile::encodeName(dir));
    std::vector<char *> envp;
    for (QByteArray &e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    Run run;
    const int rc = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.exited = WIFEXITED(status);
    run.status = run.exited ? WEXITSTATUS(status) : -1;
    run.peakMb = double(usage.ru_maxrss) / 1024.0;
    QFile err(dir + "/err");
    if (err.open(QIODevice::ReadOnly))
        run.err = err.readAll();
    QFile out(dir + "/out");
    if (out.open(QIODevice::ReadOnly)) {
        while (!out.atEnd()) {
            const QByteArray line = out.readLine();
            ++run.lines;
            run.lastLine = line;
        }
    }
    return run;
}

// groups copies of group, written a block at a time.
bool writeRepeated(const QString &path, const QByteArray &group, qsizetype groups)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    for (qsizetype i = 0; i < groups; ++i) {
        block += group;
        if (block.size() >= 1 << 20 || i + 1 == groups) {
            if (file.write(block) != block.size())
                return false;
            block.clear();
        }
    }
    return true;
}

} // namespace

class TestDirDump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void endlessMenuStopsAtTheLimit_data();
    void endlessMenuStopsAtTheLimit();

private:
    QTemporaryDir m_dir;
    double m_smallPeakMb = 0;
};

void TestDirDump::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // What the program takes for a menu of three lines: the floor the
    // million-line runs are measured from.
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().send("0a\t/a\th\t70\r\n0b\t/b\th\t70\r\n0c\t/c\th\t70\r\n.\r\n"));
    QVERIFY(server.start());
    const Run small = dump(QStringLiteral("gopher://127.0.0.1:%1/1/").arg(server.port()), m_dir.path());
    QVERIFY(small.exited);
    QCOMPARE(small.status, 0);
    QCOMPARE(small.lines, 3);
    m_smallPeakMb = small.peakMb;
}

void TestDirDump::endlessMenuStopsAtTheLimit_data()
{
    QTest::addColumn<bool>("gopherPlus");
    QTest::newRow("plain menu") << false;
    // The attribute fetch first, then the "\t$" listing it leads to.
    QTest::newRow("Gopher+ menu through its attributes") << true;
}

void TestDirDump::endlessMenuStopsAtTheLimit()
{
    QFETCH(bool, gopherPlus);
    FixtureServer server;
    QVERIFY(server.start());
    const QByteArray port = QByteArray::number(server.port());
    const QByteArray group = gopherPlus ? "+INFO: 0Entry of an endless menu\t/e\t127.0.0.1\t" + port
                                              + "\t+\r\n+ADMIN:\r\n Admin: Nobody <nobody@example>\r\n"
                                        : "0Entry of an endless menu\t/e\t127.0.0.1\t" + port + "\r\n";
    // Far more than a directory keeps; the client must hang up long before the end.
    const qsizetype groups = CGopherDir::MaxItems + 300000;
    const QString menu = m_dir.filePath(QStringLiteral("menu"));
    QVERIFY(writeRepeated(menu, group, groups));
    if (gopherPlus)
        server.enqueueScript(Script().expectLine().send("+-1\r\n+INFO: 1Endless\t/big\t127.0.0.1\t" + port
                                                        + "\t+\r\n+ADMIN:\r\n Admin: Nobody <nobody@example>\r\n.\r\n"));
    server.enqueueScript(Script().expectLine().sendFile(menu).close());

    const QString url = QStringLiteral("gopher://127.0.0.1:%1/1/big%2").arg(server.port()).arg(gopherPlus ? "%09$" : "");
    const Run r = dump(url, m_dir.path());
    if (gopherPlus)
        QVERIFY2(server.received(1).endsWith("\t$\r\n"), server.received(1).constData());

    QVERIFY(r.exited);
    // Only part of the directory came out: not a success.
    QCOMPARE(r.status, 1);
    QCOMPARE(r.lines, CGopherDir::MaxItems);
    QVERIFY(r.lastLine.startsWith("0\tEntry of an endless menu\t/e\t127.0.0.1\t"));
    QVERIFY2(r.err.contains("This directory has more than 1,000,000 items; only the first 1,000,000 are shown."),
             r.err.constData());
    const double keptMb = double(group.size()) * double(CGopherDir::MaxItems) / (1 << 20);
    qInfo("peak %.1f MB for %.1f MB of menu kept; %.1f MB for three lines", r.peakMb, keptMb, m_smallPeakMb);
    if (kBoundsHold) {
        QVERIFY(r.peakMb < 400);
        QVERIFY2(r.peakMb - m_smallPeakMb <= 2 * keptMb, qPrintable(QString::number(r.peakMb)));
    }
}

QTEST_GUILESS_MAIN(TestDirDump)
#include "tst_dirdump.moc"
