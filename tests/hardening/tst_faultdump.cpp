// The fault matrix for "tarnwick --dump": every hostile server behaviour
// against every kind of item a dump prints, each run a child process of its
// own, whose peak memory is its own high-water mark (VmHWM, read while it
// runs: the rusage of a spawned child starts from the parent's size). Each
// run must end by itself with the right status and message. Prints each
// case's peak memory and time.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/hardening/hostilecases.h"
#include "tests/hardening/probes.h"
#include "tools/fixture/fixtureserver.h"
#include "tools/fixture/fullbacklog.h"

extern char **environ;

using namespace hostile;

namespace {
struct Run {
    bool finished = false;
    int status = -1;
    QByteArray out, err;
    qint64 ms = 0;
    double peakMb = 0;
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Output goes to files: a million-item menu fills any pipe long before the
// test would read it.
Run dump(const QString &url, const QString &scratch)
{
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/tarnwick"));
    const QByteArray outPath = QFile::encodeName(scratch + QStringLiteral("/out"));
    const QByteArray errPath = QFile::encodeName(scratch + QStringLiteral("/err"));
    const QByteArray target = url.toUtf8();
    std::vector<char *> argv = {const_cast<char *>(program.constData()), const_cast<char *>("--dump"),
                                const_cast<char *>(target.constData()), const_cast<char *>("--timeout"),
                                const_cast<char *>("1"), nullptr};
    QByteArrayList environment;
    for (char **e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("TWK_CONFIG="))
            environment.append(*e);
    environment.append("TWK_CONFIG=" + QFile::encodeName(scratch));
    std::vector<char *> envp;
    for (QByteArray &e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Run run;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return run;
    int status = 0;
    qint64 peakKb = 0;
    const QString child = QString::number(pid);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        // A high-water mark: the last reading before the end is the peak,
        // short of the last few milliseconds.
        peakKb = qMax(peakKb, probes::statusKb("VmHWM", child));
        if (clock.elapsed() > 20000) {
            ::kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.ms = clock.elapsed();
            return run;
        }
        // The server runs on threads of its own: this thread only waits.
        QThread::msleep(2);
    }
    run.ms = clock.elapsed();
    run.finished = WIFEXITED(status);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    run.peakMb = double(peakKb) / 1024.0;
    run.out = readFile(QFile::decodeName(outPath));
    run.err = readFile(QFile::decodeName(errPath));
    return run;
}
} // namespace

class TestFaultDump : public QObject {
    Q_OBJECT
private slots:
    void faults_data()
    {
        QTest::addColumn<int>("kindIndex");
        QTest::addColumn<QByteArray>("caseName");
        for (int k = 0; k < kinds().size(); ++k) {
            if (!kinds()[k].dumpable)
                continue;
            for (const Case &c : casesFor(kinds()[k], 70))
                QTest::addRow("%s, %s", kinds()[k].name, c.name.constData()) << k << c.name;
        }
    }

    void faults()
    {
        QFETCH(int, kindIndex);
        QFETCH(QByteArray, caseName);
        const KindInfo &kind = kinds()[kindIndex];

        fixture::FixtureServer server;
        fixture::FullBacklogListener backlog;
        QVERIFY(server.start());
        QVERIFY(backlog.start());
        const Case c = caseNamed(kind, caseName, server.port());
        const quint16 port = portFor(c, server.port(), backlog.port(), fixture::FixtureServer::unusedPort());
        server.enqueueScript(c.dumpScript.value_or(c.script));
        server.setDefaultScript(Script().expectLine().send(attributeItemReply()).close());

        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const Run r = dump(url(kind, port), scratch.path());
        qInfo("FAULT dump   | %-16s | %-30s | status %3d | %7.1f MB | %5lld ms", kind.name, caseName.constData(),
              r.status, r.peakMb, r.ms);
        QVERIFY2(r.finished, qPrintable(QStringLiteral("no end of its own after %1 ms, status %2").arg(r.ms).arg(r.status)));
        QVERIFY2(r.status == c.dump.status, r.err.constData());
        if (c.dump.stderrPart.isEmpty())
            QVERIFY2(r.err.isEmpty(), r.err.constData());
        else
            QVERIFY2(r.err.contains(c.dump.stderrPart), r.err.constData());
        if (c.dump.stdoutLines >= 0)
            QCOMPARE(r.out.count('\n'), c.dump.stdoutLines);
        if (probes::kBoundsHold)
            QVERIFY2(r.peakMb < c.dumpMb, qPrintable(QString::number(r.peakMb)));
    }
};

QTEST_GUILESS_MAIN(TestFaultDump)
#include "tst_faultdump.moc"
