// The program's arguments: how they are read, and what the real program
// does with the answers that need no window.
#include <QProcess>
#include <QtTest>

#include "app/commandline.h"

Q_DECLARE_METATYPE(CommandLine::Action)

namespace {
// "-" for an option that was not given.
QString dirText(const std::optional<QString> &dir) { return dir ? *dir : QStringLiteral("-"); }
// No row gives both.
QByteArray urlOf(const CommandLine &line) { return line.dumpUrl.isEmpty() ? line.startUrl : line.dumpUrl; }
}

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void mistakes_data();
    void mistakes();
    void urlsBeyondTheMost_data();
    void urlsBeyondTheMost();
    void program_data();
    void program();
};

void TestCommandLine::reading_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("configDir");
    QTest::addColumn<bool>("iconic");
    QTest::addColumn<QByteArray>("url");   // for the first window or the dump
    QTest::addColumn<int>("timeout");

    using A = CommandLine::Action;
    QTest::newRow("nothing") << QStringList{} << A::Window << "-" << false << QByteArray() << 60;
    QTest::newRow("-I glued to its directory") << QStringList{"-I/opt/t"} << A::Window << "/opt/t" << false
                                               << QByteArray() << 60;
    QTest::newRow("-I apart names no directory")
        << QStringList{"-I", "/opt/t"} << A::Window << "" << false << QByteArray() << 60;
    QTest::newRow("the first -I counts") << QStringList{"-I/a", "-I/b"} << A::Window << "/a" << false << QByteArray()
                                         << 60;
    QTest::newRow("-I inside a URL is no option")
        << QStringList{"gopher://h/1/x-I/y"} << A::Window << "-" << false << QByteArray("gopher://h/1/x-I/y") << 60;
    QTest::newRow("nothing after -- is an option")
        << QStringList{"--", "-I/a", "-iconic"} << A::Window << "-" << false << QByteArray() << 60;
    QTest::newRow("URL after other arguments")
        << QStringList{"stray", "-iconic", "<gopher://h/1/pub>"} << A::Window << "-" << true
        << QByteArray("<gopher://h/1/pub>") << 60;
    QTest::newRow("the first of two URLs") << QStringList{"gopher://a/", "GOPHER://b/"} << A::Window << "-" << false
                                           << QByteArray("gopher://a/") << 60;
    QTest::newRow("dump with a timeout") << QStringList{"-I/c", "--dump", "gopher://h/", "--timeout", "5"} << A::Dump
                                         << "/c" << false << QByteArray("gopher://h/") << 5;
    QTest::newRow("dump=URL, timeout 0 waits for ever")
        << QStringList{"--dump=gopher://h/", "--timeout=0"} << A::Dump << "-" << false << QByteArray("gopher://h/")
        << 0;
    QTest::newRow("help wins over everything")
        << QStringList{"--bogus", "--dump", "gopher://h/", "-h"} << A::Help << "-" << false << QByteArray("gopher://h/")
        << 60;
    QTest::newRow("version") << QStringList{"-v"} << A::Version << "-" << false << QByteArray() << 60;
    QTest::newRow("an IPv6 URL, scheme in any case") << QStringList{"Gopher://[::1]:7070/1/"} << A::Window << "-" << false
                                                     << QByteArray("Gopher://[::1]:7070/1/") << 60;
    QTest::newRow("a new instance") << QStringList{"--new-instance", "gopher://h/"} << A::Window << "-" << false
                                    << QByteArray("gopher://h/") << 60;
}

void TestCommandLine::reading()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, configDir);
    QFETCH(bool, iconic);
    QFETCH(QByteArray, url);
    QFETCH(int, timeout);

    const CommandLine line = CommandLine::parse(QStringList{"/usr/bin/tarnwick"} + arguments);
    QCOMPARE(line.action, action);
    QCOMPARE(dirText(line.configDir), configDir);
    QCOMPARE(line.iconic, iconic);
    QCOMPARE(urlOf(line), url);
    QCOMPARE(line.timeoutSeconds, timeout);
    if (action != CommandLine::Action::Help)
        QCOMPARE(line.error, QString());
    QCOMPARE(line.programName, QStringLiteral("tarnwick"));
    QCOMPARE(line.newInstance, arguments.contains(QStringLiteral("--new-instance")));
}

void TestCommandLine::mistakes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("unknown");

    const QString badTimeout = QStringLiteral("--timeout takes a whole number of seconds from 0 to 86400, not '%1'.");
    QTest::newRow("unknown option") << QStringList{"-geometry", "gopher://h/"} << "Unknown option 'geometry'." << true;
    QTest::newRow("dump without its URL") << QStringList{"--dump"} << "Missing value after '--dump'." << false;
    QTest::newRow("timeout not a number") << QStringList{"--dump", "gopher://h/", "--timeout", "soon"}
                                          << badTimeout.arg("soon") << false;
    QTest::newRow("negative timeout") << QStringList{"--dump", "gopher://h/", "--timeout", "-1"} << badTimeout.arg("-1")
                                      << false;
    QTest::newRow("timeout past a day") << QStringList{"--dump", "gopher://h/", "--timeout", "86401"}
                                        << badTimeout.arg("86401") << false;
    QTest::newRow("timeout for a window")
        << QStringList{"--timeout", "5"} << "--timeout is for --dump only: a window waits until you cancel it."
        << false;    QTest::newRow("URL with a port that would wrap")
        << QStringList{"gopher://h:99999/1/"}
        << "'gopher://h:99999/1/' is not a Gopher address. The port \"99999\" is not a number from 1 to 65535." << false;
    QTest::newRow("URL with a user name, after a good one")
        << QStringList{"gopher://h/", "gopher://me@h/"}
        << "'gopher://me@h/' is not a Gopher address. A Gopher address takes no user name or password (\"user@host\")."
        << false;
    QTest::newRow("URL whose selector holds a line break")
        << QStringList{"gopher://h/0a%0Ab"}
        << "'gopher://h/0a%0Ab' is not a Gopher address. The selector holds a line break (%0D or %0A), which would "
           "split the request in two." << false;
}

void TestCommandLine::mistakes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(bool, unknown);

    const CommandLine line = CommandLine::parse(QStringList{"tarnwick"} + arguments);
    QCOMPARE(line.error, error);
    QCOMPARE(!line.unknownOptions.isEmpty(), unknown);
    QCOMPARE(line.errorText(), "tarnwick: " + error + "\nTry 'tarnwick --help' for more information.\n");
}

void TestCommandLine::urlsBeyondTheMost_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<QString>("leftOut");
    const int most = CommandLine::MaxUrls;
    QTest::newRow("the most") << most << QString();
    QTest::newRow("one more") << most + 1 << "1 URL was left out: Tarnwick opens at most 256 at a time";
    QTest::newRow("many more") << most + 44 << "44 URLs were left out: Tarnwick opens at most 256 at a time";
}

void TestCommandLine::urlsBeyondTheMost()
{
    QFETCH(int, given);
    QFETCH(QString, leftOut);
    QStringList arguments{"tarnwick"};
    for (int i = 0; i < given; ++i)
        arguments << QStringLiteral("gopher://h/1/%1").arg(i) << QStringLiteral("not-a-url");
    const CommandLine line = CommandLine::parse(arguments);
    const int kept = qMin(given, int(CommandLine::MaxUrls));
    QCOMPARE(line.urls.size(), kept);
    // The first ones, in order; only the rest is left out.
    QCOMPARE(line.urls.first(), QByteArray("gopher://h/1/0"));
    QCOMPARE(line.urls.last(), "gopher://h/1/" + QByteArray::number(kept - 1));
    QCOMPARE(line.urlsLeftOut, given - kept);
    QCOMPARE(line.leftOutText(), leftOut);
}

void TestCommandLine::program_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");   // else no display of any kind
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");   // how standard output starts
    QTest::addColumn<QByteArray>("err");

    QTest::newRow("--help") << QStringList{"--help"} << false << 0 << QByteArray("Usage: tarnwick [-IDIR]")
                            << QByteArray();
    QTest::newRow("--version") << QStringList{"--version"} << false << 0 << QByteArray("Tarnwick 1.2\n")
                               << QByteArray();
    QTest::newRow("a mistake in a dump") << QStringList{"--dump", "gopher://127.0.0.1/", "--timeout", "x"} << false << 2
                                         << QByteArray() << QByteArray("tarnwick: --timeout takes");
    QTest::newRow("a window without a display")
        << QStringList{"gopher://127.0.0.1/"} << false << 1 << QByteArray()
        << QByteArray("tarnwick: Tarnwick needs a graphical display, and none is set (DISPLAY or WAYLAND_DISPLAY).\n"
                      "To print a Gopher directory or text without a window: tarnwick --dump gopher://host/1/path\n");
    QStringList tooMany;
    for (int i = 0; i < CommandLine::MaxUrls + 2; ++i)
        tooMany << QStringLiteral("gopher://127.0.0.1/1/%1").arg(i);
    QTest::newRow("more URLs than a start opens")
        << tooMany << false << 1 << QByteArray()
        << QByteArray("tarnwick: 2 URLs were left out: Tarnwick opens at most 256 at a time.\n");
    QTest::newRow("no display, but a dump needs none")
        << QStringList{"--dump", "gopher://127.0.0.1:1/"} << false << 1 << QByteArray() << QByteArray("Connection refused");
    // Only once Qt has taken its own options can the window's be judged.
    QTest::newRow("unknown option for a window")
        << QStringList{"-platform", "offscreen", "-bogus"} << true << 2 << QByteArray()
        << QByteArray("tarnwick: Unknown option 'bogus'.\n");
}

void TestCommandLine::program()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!display) {
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
    }
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tarnwick"), arguments);
    QVERIFY(p.waitForFinished(20000));
    const QByteArray stdoutText = p.readAllStandardOutput();
    const QByteArray stderrText = p.readAllStandardError();
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), status);
    QVERIFY2(out.isEmpty() ? stdoutText.isEmpty() : stdoutText.startsWith(out), stdoutText.constData());
    // Qt may add its own notes when it starts a platform.
    QVERIFY2(err.isEmpty() ? stderrText.isEmpty() : stderrText.contains(err), stderrText.constData());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
