#pragma once
// Runs the built program (it sits beside the test) in a child process, as a
// user runs it from a shell, and keeps what it printed.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

namespace programrun {

struct Run {
    bool finished = false;   // ended by itself within the wait
    int status = -1;         // -1 unless it exited normally
    QByteArray out, err;
    qint64 ms = 0;
};

// A settings path that need not exist, so no user's settings leak into a
// run; each test names its own so runs in parallel never share one.
inline QString noConfig(const QString &tag)
{
    return QDir::tempPath() + QStringLiteral("/tarnwick-") + tag + QStringLiteral("-none");
}

inline Run run(const QStringList &arguments, const QString &config, int waitMs = 30000)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TWK_CONFIG"), config);
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tarnwick"), arguments);
    Run r;
    r.finished = p.waitForFinished(waitMs);
    r.ms = clock.elapsed();
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    if (r.finished && p.exitStatus() == QProcess::NormalExit)
        r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// "tarnwick --dump URL [options]".
inline Run dump(const QString &url, const QString &config, const QStringList &options = {})
{
    return run(QStringList{QStringLiteral("--dump"), url} + options, config);
}

}
