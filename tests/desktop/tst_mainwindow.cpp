// The main window as a person uses it: the toolbar's address field and
// the window list of the Window menu, in the real program against a
// fixture server; the first-start hint of the Home Gopher Server(s)
// dialog; the window icon.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include "app/addressfield.h"
#include "app/appicon.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "app/windowlistmenu.h"
#include "core/commandids.h"
#include "settings/view/homegopherdialog.h"
#include "tests/support/messagecatcher.h"
#include "tests/support/testservices.h"
#include "toolkit/childframe.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
void typeAddress(AddressField *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Opens the Window menu with the mouse and clicks the entry.
void chooseFromWindowMenu(CMainFrame *frame, int entry)
{
    QMenuBar *bar = frame->menuBar();
    QAction *windowMenu = nullptr;
    for (QAction *a : bar->actions())
        if (a->text() == QLatin1String("&Window"))
            windowMenu = a;
    QVERIFY(windowMenu);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(windowMenu).center());
    QMenu *menu = windowMenu->menu();
    QTRY_VERIFY(menu->isVisible());
    QAction *action = frame->windowList()->entries().value(entry);
    QVERIFY(action);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QTRY_VERIFY(!menu->isVisible());
}
}

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void addressForms_data();
    void addressForms();
    void addressFieldOpensAndFollows();
    void windowMenuListsTheWindows();
    void notAnAddress_data();
    void notAnAddress();
    void keysOfTheMainWindow();
    void firstStartHint();
    void windowIcon();

private:
    std::unique_ptr<CTarnwickApp> start()
    {
        qputenv("TWK_CONFIG", m_config.path().toLocal8Bit());
        auto app = std::make_unique<CTarnwickApp>(QStringList{QStringLiteral("tarnwick")});
        app->setHomeDialogRunner([](Services &, QWidget *) { return false; });
        if (!app->initInstance())
            return nullptr;
        return app;
    }
    QString url(const char *selector) const
    {
        return QStringLiteral("gopher://127.0.0.1:%1/1/%2").arg(m_server.port()).arg(QLatin1String(selector));
    }

    QTemporaryDir m_config;
    FixtureServer m_server;
};

void TestMainWindow::initTestCase()
{
    m_server.setDefaultScript(Script().expectLine().send("iOne line\t\terror.host\t1\r\n.\r\n"));
    QVERIFY(m_server.start());
}

void TestMainWindow::addressForms_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("url");   // empty: not an address
    QTest::newRow("a URL") << "gopher://h.example/1/pub" << QByteArray("gopher://h.example/1/pub");
    QTest::newRow("capitals") << "GOPHER://H.example/" << QByteArray("GOPHER://H.example/");
    QTest::newRow("a pasted URL in brackets") << "<URL=gopher://h/0/a>" << QByteArray("<URL=gopher://h/0/a>");
    QTest::newRow("a host") << "h.example" << QByteArray("gopher://h.example");
    QTest::newRow("host, port, type, selector") << " h:7070/0/read me " << QByteArray("gopher://h:7070/0/read me");
    QTest::newRow("a TLS URL") << "gophers://h.example:7443/0/x" << QByteArray("gophers://h.example:7443/0/x");
    QTest::newRow("another scheme") << "http://h.example/" << QByteArray();
    QTest::newRow("port 0") << "h:0/1/x" << QByteArray();
    QTest::newRow("an IPv6 address") << "[::1]:7070/1/" << QByteArray("gopher://[::1]:7070/1/");
    QTest::newRow("a user name") << "gopher://me@h/" << QByteArray();
    QTest::newRow("no host") << "gopher:///1/x" << QByteArray();
    QTest::newRow("blank") << "   " << QByteArray();
}

void TestMainWindow::addressForms()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, url);
    QCOMPARE(AddressField::urlFromAddress(typed), url);
}

void TestMainWindow::addressFieldOpensAndFollows()
{
    auto app = start();
    QVERIFY(app);
    CMainFrame *frame = app->mainFrame();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    AddressField *field = frame->addressField();
    QVERIFY(field && field->isVisible());
    QCOMPARE(field->text(), QString());
    const int before = m_server.connectionCount();

    // The short form, then a URL: each opens a window that the field names.
    typeAddress(field, QStringLiteral("127.0.0.1:%1/1/one").arg(m_server.port()));
    QVERIFY(m_server.waitForConnections(before + 1));
    QTRY_COMPARE(m_server.received(before), QByteArray("/one\r\n"));
    QTRY_COMPARE(field->text(), url("one"));
    typeAddress(field, url("two"));
    QVERIFY(m_server.waitForConnections(before + 2));
    QTRY_COMPARE(m_server.received(before + 1), QByteArray("/two\r\n"));
    QTRY_COMPARE(field->text(), url("two"));
    QCOMPARE(frame->mdiArea()->subWindowList().size(), 2);

    // Another window active: the field follows it.
    frame->mdiArea()->activatePreviousSubWindow();
    QTRY_COMPARE(field->text(), url("one"));

    // Esc while typing puts the URL back and closes nothing.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("half typed"));
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(field->text(), url("one"));
    QCOMPARE(frame->mdiArea()->subWindowList().size(), 2);

    // An address whose window is open brings that window back, unfetched.
    typeAddress(field, url("two"));
    QTRY_COMPARE(field->text(), url("two"));
    QTest::qWait(100);
    QCOMPARE(m_server.connectionCount(), before + 2);
    QCOMPARE(frame->mdiArea()->subWindowList().size(), 2);
}

void TestMainWindow::windowMenuListsTheWindows()
{
    auto app = start();
    QVERIFY(app);
    CMainFrame *frame = app->mainFrame();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QMdiArea *area = frame->mdiArea();
    for (const char *selector : {"a", "b", "c"}) {
        typeAddress(frame->addressField(), url(selector));
        QTRY_COMPARE(frame->addressField()->text(), url(selector));
    }
    QCOMPARE(area->subWindowList().size(), 3);

    frame->windowList()->rebuild();
    QList<QAction *> entries = frame->windowList()->entries();
    QCOMPARE(entries.size(), 4);   // the separator and a line per window
    QVERIFY(entries[0]->isSeparator());
    const QString title = area->subWindowList().first()->windowTitle();
    QCOMPARE(entries[1]->text(), QStringLiteral("&1 ") + title);
    QCOMPARE(entries[3]->text(), QStringLiteral("&3 ") + area->subWindowList().last()->windowTitle());
    QCOMPARE(std::count_if(entries.begin() + 1, entries.end(), [](QAction *a) { return a->isChecked(); }), 1);
    QVERIFY(entries[3]->isChecked());

    // Chosen with the mouse, the first comes forward, restored from an icon.
    area->subWindowList().first()->showMinimized();
    chooseFromWindowMenu(frame, 1);
    QTRY_COMPARE(area->currentSubWindow(), area->subWindowList().first());
    QVERIFY(!area->currentSubWindow()->isMinimized());
    QTRY_COMPARE(frame->addressField()->text(), url("a"));
    frame->windowList()->rebuild();
    QVERIFY(frame->windowList()->entries()[1]->isChecked());
    QVERIFY(!frame->windowList()->entries()[3]->isChecked());

    // Closed windows leave the list; with none open it is gone.
    for (QMdiSubWindow *w : area->subWindowList())
        w->close();
    QTRY_VERIFY(area->subWindowList().isEmpty());
    frame->windowList()->rebuild();
    QVERIFY(frame->windowList()->entries().isEmpty());
    QTRY_COMPARE(frame->addressField()->text(), QString());
}

void TestMainWindow::notAnAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("why");
    QTest::newRow("another scheme") << "http://127.0.0.1/" << "Type a gopher:// URL, or host[:port][/type/selector].";
    QTest::newRow("port that would wrap") << "gopher://127.0.0.1:99999/1/"
                                          << "The port \"99999\" is not a number from 1 to 65535.";
    QTest::newRow("short form with a port 0") << "127.0.0.1:0/1/x" << "The port \"0\" is not a number from 1 to 65535.";
    QTest::newRow("user name") << "gopher://me@127.0.0.1/"
                               << "A Gopher address takes no user name or password (\"user@host\").";
    QTest::newRow("line break in the selector")
        << "gopher://127.0.0.1/0a%0D%0Ab"
        << "The selector holds a line break (%0D or %0A), which would split the request in two.";
    QTest::newRow("open bracket") << "gopher://[::1/1/" << "\"[::1\" is not a host name or address.";
}

void TestMainWindow::notAnAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, why);
    auto app = start();
    QVERIFY(app);
    CMainFrame *frame = app->mainFrame();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    const int before = m_server.connectionCount();
    MessageCatcher catcher;
    typeAddress(frame->addressField(), typed);
    QTRY_COMPARE(catcher.texts.size(), 1);
    QCOMPARE(catcher.texts.first(), QStringLiteral("\"%1\" is not a Gopher address.\n").arg(typed) + why);
    QCOMPARE(m_server.connectionCount(), before);
    QVERIFY(frame->mdiArea()->subWindowList().isEmpty());
    // What was typed stays, to be mended.
    QCOMPARE(frame->addressField()->text(), typed);
}

void TestMainWindow::keysOfTheMainWindow()
{
    auto app = start();
    QVERIFY(app);
    CMainFrame *frame = app->mainFrame();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    AddressField *field = frame->addressField();
    typeAddress(field, url("keys"));
    QTRY_COMPARE(frame->mdiArea()->subWindowList().size(), 1);
    QTRY_COMPARE(field->text(), url("keys"));
    QWidget *view = qobject_cast<ChildFrameBase *>(frame->mdiArea()->subWindowList().first())->view();
    QVERIFY(view);

    // From the document window, and with the toolbar hidden too: the
    // cursor lands in the field with the whole address selected.
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::Key_F6)}) {
        for (bool toolbarShown : {true, false}) {
            if (!toolbarShown)
                frame->onCommand(Cmd::ViewToolbar);
            QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 5));
            QTRY_VERIFY(view->hasFocus());
            QTest::keySequence(view, key);
            QTRY_VERIFY2(field->hasFocus(), qPrintable(key.toString()));
            QVERIFY(field->isVisible());
            QCOMPARE(field->selectedText(), url("keys"));
            if (!toolbarShown)
                frame->onCommand(Cmd::ViewToolbar);
        }
    }

    // Ctrl+Q ends the program from wherever the focus is.
    QTest::keySequence(field, QKeySequence(Qt::CTRL | Qt::Key_Q));
    QTRY_VERIFY(!frame->isVisible());
}

void TestMainWindow::firstStartHint()
{
    TestServices services;
    CHomeGopherDialog dialog(services, nullptr);
    auto *hint = dialog.findChild<QLabel *>(QStringLiteral("hintLabel"));
    QVERIFY(hint);
    QVERIFY(hint->text().contains(QLatin1String("Gopher server Tarnwick opens at start-up")));
    QVERIFY(hint->text().contains(QLatin1String("gopher.floodgap.com")));
    auto *host = dialog.findChild<QLineEdit *>(QStringLiteral("host1Edit"));
    auto *port = dialog.findChild<QLineEdit *>(QStringLiteral("port1Edit"));
    auto *plus = dialog.findChild<QCheckBox *>(QStringLiteral("plus1Check"));
    plus->setChecked(true);
    emit hint->linkActivated(QStringLiteral("gopher.floodgap.com"));
    QCOMPARE(host->text(), QStringLiteral("gopher.floodgap.com"));
    QCOMPARE(port->text(), QStringLiteral("70"));
    QVERIFY(!plus->isChecked());
    // Filled in, not yet taken: Cancel leaves the settings alone.
    dialog.reject();
    QVERIFY(!QFile(services.settingsPath()).readAll().contains("floodgap"));
}

void TestMainWindow::windowIcon()
{
    const QIcon icon = AppIcon::icon();
    for (int size : AppIcon::sizes())
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)) == (size <= AppIcon::WindowIconLimit),
                 qPrintable(QString::number(size)));
    QCOMPARE(icon.pixmap(48, 48).size(), QSize(48, 48));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
