// Terminal sessions: the command line built from the program and the
// item's host and port (without a shell, host and port one argument each
// whatever they hold), the program chosen by item type, setting or view,
// the failure message, the window's texts, and the path dialog as a user
// works it.
#include <QtTest>

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/commandids.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "platform/launcher.h"
#include "services/model/telnettext.h"
#include "services/model/terminalviews.h"
#include "services/view/telnetpathdialog.h"
#include "services/view/telnetview.h"
#include "tests/support/testservices.h"

namespace {

class MemoryViews : public TerminalViews {
public:
    QList<TerminalView> table;
    int changes = 0;
    std::optional<QString> viewerOf(const QString &name) override
    {
        for (const TerminalView &v : std::as_const(table))
            if (v.name == name.toLower())
                return v.viewer;
        return std::nullopt;
    }
    QList<TerminalView> views() override { return table; }
    void setViewer(const QString &name, const QString &viewer) override
    {
        for (TerminalView &v : table)
            if (v.name == name)
                v.viewer = viewer;
        ++changes;
    }
};

// A launcher that really starts programs, in services that record the rest.
class LaunchingServices : public TestServices {
public:
    ProgramLauncher &launcher() override { return system; }
    SystemLauncher system;
};

} // namespace

class TestTelnet : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void loginHint_data();
    void loginHint();
    void startRunsTheProgramOfTheItemType_data();
    void startRunsTheProgramOfTheItemType();
    void aNamedTerminalViewWins();
    void hostilePartsStayOneArgumentOrAreRefused();
    void aProgramThatCannotRunSaysWhy();
    void windowShowsHostPortAndHintAndStarts();
    void pathDialogPlaceholdersGoWhereTheCursorWas();
    void pathDialogBrowsesAndEditsViewCopies();
    void aBrowsedProgramWithBlanksAndALongPathRuns();
    void anOverlongCommandIsRefusedWithAMessage();
};

void TestTelnet::commandLine_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shown");
    QTest::newRow("neither placeholder: host and port appended")
        << "x-terminal-emulator -e telnet" << "h" << QStringList{"x-terminal-emulator", "-e", "telnet", "h", "23"}
        << "x-terminal-emulator -e telnet h 23";
    QTest::newRow("both, in the program's order")
        << "tn3270 -p %port% %host%" << "h" << QStringList{"tn3270", "-p", "23", "h"} << "tn3270 -p 23 h";
    QTest::newRow("host only: no port appended") << "term %host%" << "h" << QStringList{"term", "h"} << "term h";
    QTest::newRow("inside one argument") << "x3270 %host%:%port%" << "h" << QStringList{"x3270", "h:23"}
                                         << "x3270 h:23";
    QTest::newRow("only the first occurrence")
        << "t %host% %host% %port%" << "h" << QStringList{"t", "h", "%host%", "23"} << "t h %host% 23";
    QTest::newRow("a host holding a placeholder is not filled again")
        << "t %host% %port%" << "%port%" << QStringList{"t", "%port%", "23"} << "t %port% 23";
    QTest::newRow("quoted program path") << "\"/opt/my term/bin/t\" -e %host%" << "h"
                                         << QStringList{"/opt/my term/bin/t", "-e", "h"}
                                         << "\"/opt/my term/bin/t\" -e h";
    QTest::newRow("blanks, quotes, ; and $() stay in one argument")
        << "xterm -e telnet" << "a b\";$(touch x)'" << QStringList{"xterm", "-e", "telnet", "a b\";$(touch x)'", "23"}
        << "xterm -e telnet a b\";$(touch x)' 23";
}

void TestTelnet::commandLine()
{
    QFETCH(QString, program);
    QFETCH(QString, host);
    QFETCH(QStringList, arguments);
    QFETCH(QString, shown);
    const TerminalCommand command = terminalCommand(program, host, 23);
    QCOMPARE(command.arguments, arguments);
    QCOMPARE(command.shown, shown);
}

void TestTelnet::loginHint_data()
{
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<QString>("hint");
    QTest::newRow("empty") << QByteArray("\r\n") << "No special instructions";
    QTest::newRow("login name") << QByteArray("guest\r\n") << "Hint: use guest";
    QTest::newRow("Gopher+ suffix is no part of it") << QByteArray("guest\t+\r\n") << "Hint: use guest";
    QTest::newRow("only a suffix") << QByteArray("\t+\r\n") << "No special instructions";
}

void TestTelnet::loginHint()
{
    QFETCH(QByteArray, selector);
    QFETCH(QString, hint);
    QCOMPARE(::loginHint(CBookmark('8', "Login", selector, "127.0.0.1", 23)), hint);
}

void TestTelnet::startRunsTheProgramOfTheItemType_data()
{
    QTest::addColumn<char>("type");
    QTest::addColumn<QByteArray>("telnetSetting");   // "-" for no key
    QTest::addColumn<QByteArray>("tn3270Setting");
    QTest::addColumn<QStringList>("launched");       // empty: nothing runs
    QTest::newRow("telnet, no key: the desktop's terminal")
        << '8' << QByteArray("-") << QByteArray("-")
        << QStringList{"x-terminal-emulator", "-e", "telnet", "127.0.0.1", "2323"};
    QTest::newRow("3270, no key: the X emulator")
        << 'T' << QByteArray("-") << QByteArray("-") << QStringList{"x3270", "127.0.0.1:2323"};
    QTest::newRow("telnet uses Current telnet")
        << '8' << QByteArray("xterm -e telnet %host% %port%") << QByteArray("c3270")
        << QStringList{"xterm", "-e", "telnet", "127.0.0.1", "2323"};
    QTest::newRow("3270 uses Current 3270")
        << 'T' << QByteArray("xterm") << QByteArray("c3270 -model 2") << QStringList{"c3270", "-model", "2", "127.0.0.1", "2323"};
    QTest::newRow("an emptied key falls back to the default")
        << '8' << QByteArray("") << QByteArray("-")
        << QStringList{"x-terminal-emulator", "-e", "telnet", "127.0.0.1", "2323"};
    QTest::newRow("another type runs nothing") << '0' << QByteArray("xterm") << QByteArray("-") << QStringList();
}

void TestTelnet::startRunsTheProgramOfTheItemType()
{
    QFETCH(char, type);
    QFETCH(QByteArray, telnetSetting);
    QFETCH(QByteArray, tn3270Setting);
    QFETCH(QStringList, launched);
    TestServices s;
    SettingsAccess settings(s.settings());
    if (telnetSetting != "-")
        settings.writeText(Sect::Telnet, Key::CurrentTelnet, telnetSetting);
    if (tn3270Setting != "-")
        settings.writeText(Sect::Telnet, Key::Current3270, tn3270Setting);
    CTelnetText doc(s);
    QVERIFY(doc.OpenItem(CBookmark(type, "Library", "guest", "127.0.0.1", 2323)));
    QVERIFY(!doc.isBusy());   // nothing goes over the network
    QCOMPARE(doc.Start(), !launched.isEmpty());
    QCOMPARE(s.recordingLauncher.launched, launched.isEmpty() ? QList<QStringList>() : QList<QStringList>{launched});
    if (!launched.isEmpty()) {
        QCOMPARE(s.statusFor(&doc).last(), QStringLiteral("Running '%1'").arg(terminalCommand(
            doc.programFor(), QStringLiteral("127.0.0.1"), 2323).shown));
        // Each press starts another terminal; Fetch Item is Start too.
        QVERIFY(doc.onCommand(Cmd::FetchItem));
        QCOMPARE(s.recordingLauncher.launched.size(), 2);
    }
    QVERIFY(s.prompts.isEmpty());
}

void TestTelnet::aNamedTerminalViewWins()
{
    TestServices s;
    MemoryViews views;
    views.table = {{"terminal/tn3270", "c3270 %host% %port%"}, {"terminal/empty", ""}};
    CTelnetText doc(s, &views);
    doc.OpenItem(CBookmark('8', "Mainframe", "login\t+Terminal/TN3270 En\r\n", "10.1.2.3", 23));
    doc.Start();
    // A view without a program, and a selector too short to name one, use the setting.
    CTelnetText empty(s, &views);
    empty.OpenItem(CBookmark('8', "Other", "x\t+terminal/empty", "10.1.2.3", 23));
    empty.Start();
    CTelnetText shortSelector(s, &views);
    shortSelector.OpenItem(CBookmark('8', "Short", "x\t+terminal/tn3270", "10.1.2.3", 23));
    shortSelector.Start();
    QCOMPARE(s.recordingLauncher.launched,
             (QList<QStringList>{{"c3270", "10.1.2.3", "23"},
                                 {"x-terminal-emulator", "-e", "telnet", "10.1.2.3", "23"},
                                 {"x-terminal-emulator", "-e", "telnet", "10.1.2.3", "23"}}));
}

void TestTelnet::hostilePartsStayOneArgumentOrAreRefused()
{
    // A real start: the host reaches the program as one argument, and
    // nothing in it runs.
    LaunchingServices s;
    const QString out = s.tempDir() + QStringLiteral("/argv");
    // Host names are kept in lower case: so is the canary's path.
    QTemporaryDir canaryDir(QDir::tempPath() + QStringLiteral("/tarnwick-canary-%1-").arg(QCoreApplication::applicationPid()));
    const QString canary = canaryDir.path().toLower() + QStringLiteral("/pwned");
    QVERIFY(QDir().mkpath(canaryDir.path().toLower()));
    SettingsAccess(s.settings())
        .writeText(Sect::Telnet, Key::CurrentTelnet,
                   QFile::encodeName(QStringLiteral("/bin/sh -c 'printf \"[%s]\" \"$@\" > %1' sh %host% %port%").arg(out)));
    CTelnetText doc(s);
    const QByteArray host = "a b;$(touch " + QFile::encodeName(canary) + ")`touch " + QFile::encodeName(canary) + "`\"'";
    doc.OpenItem(CBookmark('8', "Odd", "", host, 23));
    QVERIFY(doc.Start());
    QTRY_VERIFY(QFileInfo(out).size() > 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), "[" + host + "][23]");
    QTest::qWait(100);
    QVERIFY(!QFileInfo::exists(canary));
    QDir(canaryDir.path().toLower()).removeRecursively();

    // A leading '-' would be an option of the terminal program: refused.
    TestServices r;
    CTelnetText dash(r);
    dash.OpenItem(CBookmark('8', "Dash", "", "-oproxycommand=touch x", 23));
    QVERIFY(!dash.Start());
    QVERIFY(r.recordingLauncher.launched.isEmpty());
    QCOMPARE(promptTexts(r), QStringList{"The host name '-oproxycommand=touch x' is not valid: a host name never "
                                         "begins with '-'.\nThe terminal program was not started."});
}

void TestTelnet::aProgramThatCannotRunSaysWhy()
{
    TestServices s;
    s.recordingLauncher.result = LaunchResult::FileNotFound;
    SettingsAccess(s.settings()).writeText(Sect::Telnet, Key::Current3270, QByteArray("tn3270 -p %port% %host%"));
    CTelnetText doc(s);
    doc.OpenItem(CBookmark('T', "Mainframe", "", "h", 23));
    QVERIFY(!doc.Start());
    QCOMPARE(promptTexts(s), QStringList{"Couldn't run tn3270 -p 23 h\nThe file was not found"});
    QCOMPARE(s.prompts[0].icon, MsgIcon::Exclamation);
}

void TestTelnet::windowShowsHostPortAndHintAndStarts()
{
    TestServices s;
    CTelnetText doc(s);
    doc.OpenItem(CBookmark('8', "Library catalogue", "guest", "library.example", 2323));
    QCOMPARE(doc.title(), QStringLiteral("Library catalogue"));
    CTelnetView view(&doc);
    QCOMPARE(view.hostLabel()->text(), QStringLiteral("Static"));
    view.documentChanged(&doc, EverythingChanged{});
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.hostLabel()->text(), QStringLiteral("Using host library.example port 2323"));
    QCOMPARE(view.hintLabel()->text(), QStringLiteral("Hint: use guest"));
    QTest::mouseClick(view.startButton(), Qt::LeftButton);
    QTest::keyClick(view.startButton(), Qt::Key_Return);
    QCOMPARE(s.recordingLauncher.launched.size(), 2);

    // Copy is the host name; the menu leaves it disabled, as Fetch Item.
    CommandState state;
    QVERIFY(doc.onUpdateCommand(Cmd::EditCopy, state) && !state.enabled);
    QVERIFY(doc.onCommand(Cmd::EditCopy));
    QCOMPARE(s.memoryClipboard.text(), QByteArray("library.example\r\n"));
}

void TestTelnet::pathDialogPlaceholdersGoWhereTheCursorWas()
{
    TestServices s;
    SettingsAccess(s.settings()).writeText(Sect::Telnet, Key::Current3270, QByteArray("c3270"));
    CTelnetPathDialog dialog(s, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Path to Telnet & 3270 Programs"));
    QCOMPARE(dialog.telnetEdit()->text(), QStringLiteral("x-terminal-emulator -e telnet"));
    QCOMPARE(dialog.tn3270Edit()->text(), QStringLiteral("c3270"));
    QCOMPARE(dialog.viewList()->count(), 0);

    QTest::mouseClick(dialog.hostButton(), Qt::LeftButton);
    QCOMPARE(promptTexts(s), QStringList{"Please click in path text window first!"});
    QCOMPARE(s.prompts[0].icon, MsgIcon::None);

    // The cursor last in the 3270 field: the buttons append there, also
    // after the click moved the focus to the button itself.
    QTest::mouseClick(dialog.tn3270Edit(), Qt::LeftButton);
    QTest::mouseClick(dialog.portButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.hostButton(), Qt::LeftButton);
    QCOMPARE(dialog.tn3270Edit()->text(), QStringLiteral("c3270 %port% %host%"));
    QCOMPARE(dialog.target(), int(CTelnetPathDialog::Tn3270Target));
    QTest::mouseClick(dialog.telnetEdit(), Qt::LeftButton);
    dialog.telnetEdit()->clear();
    QTest::keyClicks(dialog.telnetEdit(), QStringLiteral("xterm -e telnet"));
    QTest::mouseClick(dialog.hostButton(), Qt::LeftButton);
    QCOMPARE(dialog.telnetEdit()->text(), QStringLiteral("xterm -e telnet %host%"));

    QTest::keyClick(&dialog, Qt::Key_Return);   // OK
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    SettingsAccess settings(s.settings());
    QCOMPARE(settings.readText(Sect::Telnet, Key::CurrentTelnet), QByteArray("xterm -e telnet %host%"));
    QCOMPARE(settings.readText(Sect::Telnet, Key::Current3270), QByteArray("c3270 %port% %host%"));
    QCOMPARE(s.prompts.size(), 1);

    // An emptied field is not written; Cancel writes nothing.
    CTelnetPathDialog again(s, nullptr);
    again.telnetEdit()->clear();
    again.accept();
    QCOMPARE(settings.readText(Sect::Telnet, Key::CurrentTelnet), QByteArray("xterm -e telnet %host%"));
    CTelnetPathDialog cancelled(s, nullptr);
    cancelled.tn3270Edit()->setText(QStringLiteral("other"));
    cancelled.reject();
    QCOMPARE(settings.readText(Sect::Telnet, Key::Current3270), QByteArray("c3270 %port% %host%"));
}

void TestTelnet::pathDialogBrowsesAndEditsViewCopies()
{
    TestServices s;
    MemoryViews views;
    views.table = {{"terminal/tn3270", "c3270"}, {"text/plain", "less"}, {"application/telnet/x", "telnet"}};
    const auto run = [&](const std::function<void(CTelnetPathDialog &)> &steps, bool ok) {
        CTelnetPathDialog dialog(s, &views);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        steps(dialog);
        if (ok)
            dialog.accept();
        else
            dialog.reject();
    };
    const auto choose = [](CTelnetPathDialog &d, int index) {
        d.viewList()->setFocus();
        QTest::keyClick(d.viewList(), Qt::Key_F4);
        QTRY_VERIFY(d.viewList()->view()->isVisible());
        const QModelIndex row = d.viewList()->view()->model()->index(index, 0);
        d.viewList()->view()->setCurrentIndex(row);
        QTest::keyClick(d.viewList()->view(), Qt::Key_Return);
    };

    run([&](CTelnetPathDialog &d) {
        QCOMPARE(d.viewList()->count(), 2);   // the terminal views only
        QCOMPARE(d.viewList()->itemText(1), QStringLiteral("application/telnet/x"));
        QTest::mouseClick(d.browseViewButton(), Qt::LeftButton);
        QCOMPARE(promptTexts(s), QStringList{"Please select a view first"});

        // Browsing: the chosen file replaces the field; Cancel keeps it.
        s.fileNames.enqueue(QStringLiteral("/usr/bin/xterm"));
        QTest::mouseClick(d.browseTelnetButton(), Qt::LeftButton);
        QCOMPARE(d.telnetEdit()->text(), QStringLiteral("/usr/bin/xterm"));
        QCOMPARE(d.target(), int(CTelnetPathDialog::TelnetTarget));
        QCOMPARE(s.fileRequests.last().title, QStringLiteral("Browsing for Telnet Program"));
        QTest::mouseClick(d.browseTn3270Button(), Qt::LeftButton);
        QCOMPARE(s.fileRequests.last().title, QStringLiteral("Browsing for 3270 Emulator"));
        QCOMPARE(d.target(), int(CTelnetPathDialog::TelnetTarget));

        // A view's program is edited in its copy, kept when another is chosen.
        choose(d, 0);
        QCOMPARE(d.viewEdit()->text(), QStringLiteral("c3270"));
        QCOMPARE(d.target(), int(CTelnetPathDialog::ViewTarget));
        QTest::mouseClick(d.portButton(), Qt::LeftButton);
        choose(d, 1);
        QCOMPARE(d.viewEdit()->text(), QStringLiteral("telnet"));
        choose(d, 0);
        QCOMPARE(d.viewEdit()->text(), QStringLiteral("c3270 %port%"));
        s.fileNames.enqueue(QStringLiteral("/usr/bin/x3270"));
        QTest::mouseClick(d.browseViewButton(), Qt::LeftButton);
        QCOMPARE(s.fileRequests.last().title, QStringLiteral("Browsing for terminal/tn3270"));
    }, false);
    // Cancelled: the registry is as it was.
    QCOMPARE(views.changes, 0);
    QCOMPARE(views.table[0].viewer, QStringLiteral("c3270"));
    QCOMPARE(SettingsAccess(s.settings()).readText(Sect::Telnet, Key::CurrentTelnet), QByteArray());

    run([&](CTelnetPathDialog &d) {
        choose(d, 1);
        d.viewEdit()->setText(QStringLiteral("telnet -8"));
        choose(d, 0);
        QTest::mouseClick(d.viewEdit(), Qt::LeftButton);
        QTest::mouseClick(d.hostButton(), Qt::LeftButton);
    }, true);
    QCOMPARE(views.table[0].viewer, QStringLiteral("c3270 %host%"));
    QCOMPARE(views.table[2].viewer, QStringLiteral("telnet -8"));
    QCOMPARE(views.table[1].viewer, QStringLiteral("less"));
    QCOMPARE(views.changes, 2);
}

void TestTelnet::aBrowsedProgramWithBlanksAndALongPathRuns()
{
    LaunchingServices s;
    // Under a directory with blanks, longer than the settings' usual 259
    // bytes; it writes its arguments beside itself.
    const QString dir = s.tempDir() + QStringLiteral("/My Terminals/") + QString(120, u'd') + u'/' + QString(120, u'e');
    QVERIFY(QDir().mkpath(dir));
    const QString program = dir + QStringLiteral("/tel net");
    QFile file(program);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nprintf '[%s]' \"$@\" > \"$0.out\"\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(program.size() >= SettingsRoom::Default);

    {
        CTelnetPathDialog dialog(s, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        s.fileNames.enqueue(program);
        QTest::mouseClick(dialog.browseTelnetButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.portButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.hostButton(), Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Return);   // OK
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QVERIFY(s.prompts.isEmpty());
    CTelnetText doc(s);
    doc.OpenItem(CBookmark('8', "Library", "", "127.0.0.1", 2323));
    QVERIFY(doc.Start());
    QTRY_VERIFY(QFileInfo(program + ".out").size() > 0);
    QFile out(program + ".out");
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), QByteArray("[2323][127.0.0.1]"));
    // The dialog shows it again whole.
    CTelnetPathDialog again(s, nullptr);
    QCOMPARE(splitCommandLine(again.telnetEdit()->text()), (QStringList{program, "%port%", "%host%"}));
}

void TestTelnet::anOverlongCommandIsRefusedWithAMessage()
{
    TestServices s;
    CTelnetPathDialog dialog(s, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QApplication::clipboard()->setText(u'/' + QString(CommandChars, u't'));
    QTest::mouseClick(dialog.tn3270Edit(), Qt::LeftButton);
    dialog.tn3270Edit()->selectAll();
    QTest::keyClick(dialog.tn3270Edit(), Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(dialog.telnetEdit(), Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_Return);   // OK
    QCOMPARE(promptTexts(s), QStringList{"Please enter no more than 8191 characters."});
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.tn3270Edit()->hasFocus());
    QCOMPARE(SettingsAccess(s.settings()).readText(Sect::Telnet, Key::Current3270), QByteArray());
    QCOMPARE(SettingsAccess(s.settings()).readText(Sect::Telnet, Key::CurrentTelnet), QByteArray());
    QTest::keyClick(dialog.tn3270Edit(), Qt::Key_Backspace);   // the selected text goes
    QTest::keyClicks(dialog.tn3270Edit(), QStringLiteral("c3270"));
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(SettingsAccess(s.settings()).readText(Sect::Telnet, Key::Current3270), QByteArray("c3270"));
}

QTEST_MAIN(TestTelnet)
#include "tst_telnet.moc"
