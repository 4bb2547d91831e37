#include "platform/launcher.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/wait.h>

class LauncherTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString writeFile(const QString &name, const QByteArray &contents, QFile::Permissions permissions)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            return {};
        file.close();
        file.setPermissions(permissions);
        return path;
    }

private slots:
    void splitsByQuotingRules_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("blanks and tabs separate, runs collapse")
            << "xterm  -e\ttelnet   " << QStringList{"xterm", "-e", "telnet"};
        QTest::newRow("empty line") << "   " << QStringList{};
        QTest::newRow("double quotes group") << "viewer \"my file.txt\" x" << QStringList{"viewer", "my file.txt", "x"};
        QTest::newRow("backslash escapes quote and backslash inside double quotes")
            << "a \"say \\\"hi\\\" \\\\ \\n\"" << QStringList{"a", "say \"hi\" \\ \\n"};
        QTest::newRow("single quotes are literal") << "a 'x \"y\" \\z'" << QStringList{"a", "x \"y\" \\z"};
        QTest::newRow("backslash outside quotes escapes the next character")
            << "a\\ b c\\\"d \\\\" << QStringList{"a b", "c\"d", "\\"};
        QTest::newRow("empty quoted strings give empty arguments")
            << "prog \"\" '' x" << QStringList{"prog", "", "", "x"};
        QTest::newRow("quotes join with neighbouring text") << "--name=\"a b\"'c d'e" << QStringList{"--name=a bc de"};
        QTest::newRow("unclosed quote runs to the end") << "a \"b c" << QStringList{"a", "b c"};
        QTest::newRow("trailing lone backslash kept") << "a \\" << QStringList{"a", "\\"};
    }
    void splitsByQuotingRules()
    {
        QFETCH(QString, commandLine);
        QFETCH(QStringList, expected);
        QCOMPARE(splitCommandLine(commandLine), expected);
    }

    void quotedWordSplitsBackWhole_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("plain");   // left as it is
        QTest::newRow("plain path") << "/usr/bin/xterm" << true;
        QTest::newRow("blank") << "/opt/My Programs/term" << false;
        QTest::newRow("tab") << "/opt/a\tb" << false;
        QTest::newRow("single quote") << "/home/o'brien/bin/view" << false;
        QTest::newRow("single and double quotes and backslashes") << "/x/it's \"a\" \\ b\\" << false;
        QTest::newRow("backslash only") << "/x/a\\b" << false;
        QTest::newRow("empty") << "" << false;
    }
    void quotedWordSplitsBackWhole()
    {
        QFETCH(QString, word);
        QFETCH(bool, plain);
        const QString quoted = quoteCommandWord(word);
        QCOMPARE(quoted == word, plain);
        QCOMPARE(splitCommandLine(quoted), QStringList{word});
        QCOMPARE(splitCommandLine(quoted + " %s -x"), (QStringList{word, "%s", "-x"}));
    }

    void substitutesInsideWholeArguments_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("plain host and port")
            << "xterm -e telnet %host% %port%" << "gopher.example" << QStringList{}
            << QStringList{"xterm", "-e", "telnet", "gopher.example", "70"};
        QTest::newRow("shell metacharacters stay in one argument")
            << "telnet %host%" << "x;touch /tmp/owned" << QStringList{} << QStringList{"telnet", "x;touch /tmp/owned"};
        QTest::newRow("command substitution stays text") << "telnet %host%" << "$(id)`id`" << QStringList{}
                                                         << QStringList{"telnet", "$(id)`id`"};
        QTest::newRow("blanks and quotes in a value are not split")
            << "telnet %host%" << "a b 'c' \"d\"" << QStringList{} << QStringList{"telnet", "a b 'c' \"d\""};
        QTest::newRow("placeholder inside a larger argument")
            << "ssh -o Host=%host%:%port%" << "h" << QStringList{} << QStringList{"ssh", "-o", "Host=h:70"};
        QTest::newRow("a value naming another placeholder is not expanded again")
            << "telnet %host%" << "%port%" << QStringList{} << QStringList{"telnet", "%port%"};
        QTest::newRow("quoted placeholder") << "term \"-T %host%\"" << "h" << QStringList{}
                                            << QStringList{"term", "-T h"};
        QTest::newRow("extra arguments appended whole")
            << "viewer -x" << "" << QStringList{"/tmp/a b;c.gif"} << QStringList{"viewer", "-x", "/tmp/a b;c.gif"};
    }
    void substitutesInsideWholeArguments()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, host);
        QFETCH(QStringList, extra);
        QFETCH(QStringList, expected);
        const QHash<QString, QString> substitutions{{"%host%", host}, {"%port%", "70"}};
        QCOMPARE(buildArguments(commandLine, substitutions, extra), expected);
    }

    void launchReportsResult_data()
    {
        QVERIFY(m_dir.isValid());
        QTest::addColumn<QStringList>("argv");
        QTest::addColumn<int>("expected");

        const QString plain = writeFile("plain.txt", "hello\n", QFile::ReadOwner | QFile::WriteOwner);
        const QString garbage = writeFile("garbage", QByteArray("\x01\x02\x03garbage", 10),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QTest::newRow("empty argv") << QStringList{} << int(LaunchResult::FileNotFound);
        QTest::newRow("empty program") << QStringList{""} << int(LaunchResult::FileNotFound);
        QTest::newRow("name not in PATH") << QStringList{"tarnwick-no-such-program-x9"} << int(LaunchResult::FileNotFound);
        QTest::newRow("directory does not exist") << QStringList{"/nonexistent/dir/prog"} << int(LaunchResult::PathNotFound);
        QTest::newRow("directory exists, file does not")
            << QStringList{m_dir.filePath("missing")} << int(LaunchResult::FileNotFound);
        QTest::newRow("a file used as a directory") << QStringList{plain + "/prog"} << int(LaunchResult::PathNotFound);
        QTest::newRow("not executable") << QStringList{plain} << int(LaunchResult::Protection);
        QTest::newRow("a directory") << QStringList{m_dir.path()} << int(LaunchResult::Protection);
        QTest::newRow("unknown executable format") << QStringList{garbage} << int(LaunchResult::BadFormat);
        QTest::newRow("absolute program") << QStringList{"/bin/true"} << int(LaunchResult::Success);
        QTest::newRow("program found in PATH") << QStringList{"true", "ignored"} << int(LaunchResult::Success);
    }
    void launchReportsResult()
    {
        QFETCH(QStringList, argv);
        QFETCH(int, expected);
        SystemLauncher launcher;
        QCOMPARE(launcher.launch(argv), expected);
    }

    void launchLeavesNoChildBehind()
    {
        SystemLauncher launcher;
        QCOMPARE(launcher.launch({"/bin/sleep", "0.2"}), int(LaunchResult::Success));
        QCOMPARE(launcher.launch({"/nonexistent/dir/prog"}), int(LaunchResult::PathNotFound));
        // The program belongs to init, not to us: nothing is left to reap.
        errno = 0;
        QCOMPARE(waitpid(-1, nullptr, WNOHANG), pid_t(-1));
        QCOMPARE(errno, ECHILD);
    }

    void launchGivesNullInput()
    {
        const QString out = m_dir.filePath("stdin-copy");
        SystemLauncher launcher;
        QCOMPARE(launcher.launch({"/usr/bin/dd", "status=none", "of=" + out}), int(LaunchResult::Success));
        // dd finishes only because its input is at end of file.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(out).size(), qint64(0), 5000);
    }

    // A hostile host name must reach the program as one argument, never a
    // command: touch creates exactly the oddly named file and nothing else.
    void hostileSubstitutionNeverRunsAShell_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("createdName"); // empty: touch must fail on the name

        const QString tag = QString::number(QRandomGenerator::global()->generate(), 16);
        QTest::newRow("semicolon and absolute path")
            << QString("x;touch /tmp/owned-" + tag) << QString();
        QTest::newRow("semicolon, same directory") << QString("x;touch owned-" + tag) << QString("x;touch owned-" + tag);
        QTest::newRow("command substitution") << QString("$(touch owned-" + tag + ")")
                                              << QString("$(touch owned-" + tag + ")");
        QTest::newRow("blanks and backquotes") << QString("a b `touch owned-" + tag + "`")
                                               << QString("a b `touch owned-" + tag + "`");
    }
    void hostileSubstitutionNeverRunsAShell()
    {
        QFETCH(QString, host);
        QFETCH(QString, createdName);

        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QStringList argv =
            buildArguments("/usr/bin/touch %dir%/%host% %dir%/done", {{"%host%", host}, {"%dir%", work.path()}});
        QCOMPARE(argv.size(), 3);

        SystemLauncher launcher;
        QCOMPARE(launcher.launch(argv), int(LaunchResult::Success));
        // touch handles its arguments in order: "done" means it is through.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(work.filePath("done")), 5000);

        QStringList expected{"done"};
        if (!createdName.isEmpty())
            expected.append(createdName);
        expected.sort();
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                 expected);
        const QString tag = host.section("owned-", 1).section(QRegularExpression("[)`]"), 0, 0);
        QVERIFY(!QFileInfo::exists("/tmp/owned-" + tag));
        QVERIFY(!QFileInfo::exists(QDir::current().filePath("owned-" + tag)));
    }

    void resultTexts_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("out of memory") << 0 << "Your system is out of memory, or the executable was corrupt";
        QTest::newRow("file not found") << 2 << "The file was not found";
        QTest::newRow("path not found") << 3 << "The path was not found";
        QTest::newRow("protection") << 5 << "There was a sharing or network protection error";
        QTest::newRow("bad format") << 11 << "Either it's not a Windows program, or there is an error in the .EXE file";
        QTest::newRow("last of the table") << 21 << "This application requires 32-bit Microsoft Windows";
        QTest::newRow("gap in the table") << 7 << "";
        QTest::newRow("success has none") << 33 << "";
    }
    void resultTexts()
    {
        QFETCH(int, result);
        QFETCH(QString, text);
        QCOMPARE(launchResultText(result), text);
    }

    void desktopExecArguments_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QStringList>("expected");
        const QString p = QStringLiteral("/d/my file;$(x) 'q'.gif");

        QTest::newRow("list code: the path as one argument, in its place")
            << "/opt/view --new %U -x" << "" << QStringList{"/opt/view", "--new", p, "-x"};
        QTest::newRow("file code inside a word") << "view --file=%f" << "" << QStringList{"view", "--file=" + p};
        QTest::newRow("quoted words and their escapes")
            << "\"/opt/my viewer\" \"say \\\"hi\\\" \\$HOME \\\\ \\`x\\`\" %u" << ""
            << QStringList{"/opt/my viewer", "say \"hi\" $HOME \\ `x`", p};
        QTest::newRow("icon as two arguments") << "view %i %F" << "pic" << QStringList{"view", "--icon", "pic", p};
        QTest::newRow("no icon, no arguments") << "view %i %F" << "" << QStringList{"view", p};
        QTest::newRow("name and location")
            << "view --class=%c %k %f" << "" << QStringList{"view", "--class=View", "/apps/view.desktop", p};
        QTest::newRow("percent") << "view 100%% %f" << "" << QStringList{"view", "100%", p};
        QTest::newRow("deprecated codes go") << "view %d %D %n %N %v %m %f" << "" << QStringList{"view", p};
        QTest::newRow("no file code: the path goes last") << "view -x" << "" << QStringList{"view", "-x", p};
        QTest::newRow("no shell: metacharacters are words") << "view ;rm -rf ~ %f" << ""
                                                            << QStringList{"view", ";rm", "-rf", "~", p};
        // The downloaded file must never become the program.
        QTest::newRow("program from a file code") << "%f" << "" << QStringList{};
        QTest::newRow("empty") << "" << "" << QStringList{};
    }
    void desktopExecArguments()
    {
        QFETCH(QString, exec);
        QFETCH(QString, icon);
        QFETCH(QStringList, expected);
        const DesktopEntryFacts facts{QStringLiteral("View"), icon, QStringLiteral("/apps/view.desktop")};
        QCOMPARE(::desktopExecArguments(exec, QStringLiteral("/d/my file;$(x) 'q'.gif"), facts), expected);
    }

    // The real xdg-mime on private XDG directories: the file's type by its
    // contents and name, its default application from mimeapps.list, and
    // that entry's Exec line with the path in place.
    void terminalOfACommandLine_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("terminal");
        const QStringList desktops{"x-terminal-emulator", "-e"};
        QTest::newRow("the default telnet line") << "x-terminal-emulator -e telnet" << desktops;
        QTest::newRow("with placeholders") << "xterm -fa Mono -e telnet %host% %port%" << QStringList{"xterm", "-fa", "Mono", "-e"};
        QTest::newRow("double dash") << "gnome-terminal -- /usr/bin/telnet" << QStringList{"gnome-terminal", "--"};
        QTest::newRow("a terminal that needs no option") << "kitty telnet" << QStringList{"kitty"};
        QTest::newRow("telnet by another name, run option") << "xfce4-terminal -x tn5250 -l" << QStringList{"xfce4-terminal", "-x"};
        QTest::newRow("quoted terminal path") << "'/opt/my term/bin/term' -e telnet" << QStringList{"/opt/my term/bin/term", "-e"};
        QTest::newRow("telnet without a terminal") << "/usr/bin/telnet -l guest" << desktops;
        QTest::newRow("a program alone") << "mytool" << desktops;
        QTest::newRow("empty") << "" << desktops;
    }
    void terminalOfACommandLine()
    {
        QFETCH(QString, commandLine);
        QFETCH(QStringList, terminal);
        QCOMPARE(terminalPrefix(commandLine), terminal);
    }

    void associatedCommandFromTheDesktop_data()
    {
        QTest::addColumn<bool>("haveXdgMime");
        QTest::addColumn<QByteArray>("defaults");
        QTest::addColumn<QByteArray>("terminalLine");
        QTest::addColumn<QStringList>("expected");
        const QByteArray entry = "[Default Applications]\nimage/gif=test-view.desktop\n";
        const QStringList command{"/bin/true", "--name", "Test View", "FILE", "-x"};
        QTest::newRow("default application") << true << entry << QByteArray() << command;
        QTest::newRow("Terminal=false") << true << entry << QByteArray("Terminal=false\n") << command;
        QTest::newRow("Terminal=true runs in the telnet setting's terminal")
            << true << entry << QByteArray("Terminal=true\n") << QStringList{"xterm", "-e"} + command;
        QTest::newRow("no default for the type") << true << QByteArray("[Default Applications]\ntext/plain=test-view.desktop\n")
                                                 << QByteArray() << QStringList{};
        QTest::newRow("no xdg-mime") << false << entry << QByteArray() << QStringList{};
    }
    void associatedCommandFromTheDesktop()
    {
        QFETCH(bool, haveXdgMime);
        QFETCH(QByteArray, defaults);
        QFETCH(QByteArray, terminalLine);
        QFETCH(QStringList, expected);
        if (haveXdgMime && QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
            QSKIP("xdg-utils is not installed");

        QTemporaryDir home;
        QVERIFY(home.isValid());
        for (const char *dir : {"config", "data/applications", "none", "bin"})
            QVERIFY(QDir(home.path()).mkpath(dir));
        // The system's applications stay out, not its type database (read
        // once for the whole run, so it lives as long as the test).
        const QString system = m_dir.filePath("xdg-system");
        QVERIFY(QDir().mkpath(system));
        QFile::link(QStringLiteral("/usr/share/mime"), system + "/mime");
        const auto write = [&](const QString &name, const QByteArray &text) {
            QFile f(home.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        write("data/applications/test-view.desktop",
              "[Desktop Entry]\nType=Application\nName[de]=Testansicht\nName=Test\\sView\n"
              "Exec=/bin/true --name \"%c\" %F -x\n" + terminalLine
              + "[Desktop Action other]\nTerminal=false\nExec=/bin/false %f\n");
        write("config/mimeapps.list", defaults);
        // Named as nothing in particular: the contents say it is a picture.
        write("my picture.dat", "GIF89a\x01\x00\x01\x00\x00\x00\x00;");

        const QByteArrayList names = {"PATH", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS",
                                      "XDG_CURRENT_DESKTOP"};
        QHash<QByteArray, QByteArray> saved;
        for (const QByteArray &name : names)
            saved.insert(name, qgetenv(name));
        qputenv("PATH", haveXdgMime ? QByteArray("/usr/bin:/bin") : QFile::encodeName(home.filePath("bin")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(system));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(home.filePath("none")));
        qputenv("XDG_CURRENT_DESKTOP", "X-Generic");

        SystemLauncher launcher;
        launcher.setTerminalCommand([] { return QStringLiteral("xterm -e telnet %host% %port%"); });
        const QString file = home.filePath("my picture.dat");
        const QStringList command = launcher.associatedCommand(file);

        for (const QByteArray &name : names)
            qputenv(name, saved.value(name));
        expected.replaceInStrings(QStringLiteral("FILE"), file);
        QCOMPARE(command, expected);
    }
};

QTEST_GUILESS_MAIN(LauncherTest)
#include "tst_launcher.moc"
