// Terminal sessions in the real program with a real terminal: a telnet row
// of a directory from the fixture opens a telnet window, and Start runs
// xterm with telnet in it, which connects to the item's host and port (a
// recording server on loopback checks it). Under an Xvfb of the test's own.
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/settingkeys.h"
#include "directory/view/gopherdirview.h"
#include "platform/profile.h"
#include "services/view/telnetview.h"
#include "tests/support/messagecatcher.h"
#include "toolkit/childframe.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
} // namespace

class TestTelnetSession : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_config;
    QProcess m_xvfb;

    std::unique_ptr<CTarnwickApp> start(const QString &url, const QByteArray &telnetCommand)
    {
        QFile::remove(m_config.filePath(QStringLiteral("tarnwick.ini")));
        if (!telnetCommand.isEmpty()) {
            PrivateProfile settings(m_config.filePath(QStringLiteral("tarnwick.ini")));
            settings.writeString(Sect::Telnet, Key::CurrentTelnet, telnetCommand);
        }
        qputenv("TWK_CONFIG", m_config.path().toLocal8Bit());
        auto app = std::make_unique<CTarnwickApp>(QStringList{QStringLiteral("tarnwick"), url});
        app->setHomeDialogRunner([](Services &, QWidget *) { return false; });
        if (!app->initInstance())
            return nullptr;
        return app;
    }

    // Opens the only row of the first directory window with Enter; the
    // telnet window's view.
    static CTelnetView *openRow(CTarnwickApp &app)
    {
        QMdiArea *area = app.mainFrame()->mdiArea();
        CGopherDirView *dir = nullptr;
        if (!QTest::qWaitFor([&] {
                if (area->subWindowList().isEmpty())
                    return false;
                dir = qobject_cast<CGopherDirView *>(qobject_cast<ChildFrameBase *>(area->subWindowList().first())->view());
                return dir && dir->list()->model()->rowCount() == 1;
            }))
            return nullptr;
        QTest::mouseClick(dir->list()->viewport(), Qt::LeftButton, {},
                          dir->list()->visualRect(dir->list()->model()->index(0, 0)).center());
        QTest::keyClick(dir->list(), Qt::Key_Return);
        CTelnetView *view = nullptr;
        const bool opened = QTest::qWaitFor([&] {
            for (QMdiSubWindow *w : area->subWindowList())
                if (auto *t = qobject_cast<CTelnetView *>(qobject_cast<ChildFrameBase *>(w)->view()))
                    view = t;
            return view != nullptr;
        });
        return opened ? view : nullptr;
    }

private slots:
    void initTestCase()
    {
        for (const char *program : {"xterm", "telnet", "Xvfb"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/deps.sh test)").arg(program)));
        // The server picks a free display and names it on our pipe.
        m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("1024x768x24")});
        QVERIFY(m_xvfb.waitForStarted());
        QVERIFY(m_xvfb.waitForReadyRead(10000));
        const QByteArray display = m_xvfb.readLine().trimmed();
        QVERIFY(!display.isEmpty());
        // Only the terminal programs use it; the program stays offscreen.
        qputenv("DISPLAY", ":" + display);
    }

    void cleanupTestCase()
    {
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished(5000);
        }
    }

    void startConnectsTheTerminalToTheItem_data()
    {
        QTest::addColumn<QByteArray>("command");   // "" for the default
        QTest::newRow("host and port appended to the default command") << QByteArray();
        QTest::newRow("host and port placeholders") << QByteArray("xterm -e telnet %host% %port%");
    }
    void startConnectsTheTerminalToTheItem()
    {
        QFETCH(QByteArray, command);
        if (command.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator")).isEmpty())
            QSKIP("the desktop has no x-terminal-emulator");
        // The telnet server greets and hangs up: telnet ends, and xterm with it.
        FixtureServer telnetd;
        telnetd.setDefaultScript(Script().send("Welcome to the test host\r\n").delay(300).close());
        QVERIFY(telnetd.start());
        FixtureServer gopher;
        gopher.setDefaultScript(Script().expectLine().send("8Library\tguest\t127.0.0.1\t"
                                                           + QByteArray::number(telnetd.port()) + "\r\n.\r\n"));
        QVERIFY(gopher.start());
        auto app = start(QStringLiteral("gopher://127.0.0.1:%1/1/").arg(gopher.port()), command);
        QVERIFY(app);
        CTelnetView *view = openRow(*app);
        QVERIFY(view);
        QCOMPARE(view->hintLabel()->text(), QStringLiteral("Hint: use guest"));
        QCOMPARE(view->hostLabel()->text(), QStringLiteral("Using host 127.0.0.1 port %1").arg(telnetd.port()));
        QCOMPARE(telnetd.connectionCount(), 0);

        MessageCatcher catcher;
        QTest::mouseClick(view->startButton(), Qt::LeftButton);
        QVERIFY2(telnetd.waitForConnections(1, 20000), "the terminal never connected");
        QVERIFY(telnetd.waitForFinished(1, 10000));
        QCOMPARE(telnetd.connectionCount(), 1);
        QCOMPARE(catcher.texts, QStringList());
    }

    void aMissingProgramSaysCouldntRun()
    {
        FixtureServer telnetd;
        QVERIFY(telnetd.start());
        FixtureServer gopher;
        gopher.setDefaultScript(Script().expectLine().send("8Library\t\t127.0.0.1\t"
                                                           + QByteArray::number(telnetd.port()) + "\r\n.\r\n"));
        QVERIFY(gopher.start());
        auto app = start(QStringLiteral("gopher://127.0.0.1:%1/1/").arg(gopher.port()),
                         "no-such-terminal-program -e telnet");
        QVERIFY(app);
        CTelnetView *view = openRow(*app);
        QVERIFY(view);
        QCOMPARE(view->hintLabel()->text(), QStringLiteral("No special instructions"));
        MessageCatcher catcher;
        QTest::mouseClick(view->startButton(), Qt::LeftButton);
        QTRY_COMPARE(catcher.texts, QStringList{QStringLiteral("Couldn't run no-such-terminal-program -e telnet 127.0.0.1 %1\n"
                                                               "The file was not found")
                                                    .arg(telnetd.port())});
        QTest::qWait(100);
        QCOMPARE(telnetd.connectionCount(), 0);
    }
};

QTEST_MAIN(TestTelnetSession)
#include "tst_telnet_session.moc"
