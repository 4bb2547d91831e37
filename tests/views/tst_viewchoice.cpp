// The view choice in the real program against a scripted server: an item
// offered in one view is fetched in it without asking; with two, "Select
// Extended View" asks, its Cancel leaves the attribute window saying what
// was cancelled (even when that is the home menu, the only window), and a
// view picked that is not configured yet is set up with the item's type.
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "documents/model/gophertextdoc.h"
#include "gopherplus/view/extinfoview.h"
#include "gopherplus/view/extviewsdialog.h"
#include "gopherplus/view/selectviewdialog.h"
#include "tests/support/modalanswer.h"
#include "toolkit/childframe.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
// The click goes to the viewport because visualItemRect answers in viewport coordinates; sent to
// the list itself it would be off by the width of the frame.
void clickRow(QListWidget *list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// The button is looked up by object name at any depth below the dialog, so these tests depend on
// the names "okButton" and "cancelButton".
void clickButton(QWidget *dialog, const char *name)
{
    QTest::mouseClick(dialog->findChild<QPushButton *>(name), Qt::LeftButton);
}

// The view lines go in as they are: each needs its leading space and its CRLF, or the closing dot
// would not stand on a line of its own. The +INFO line names port 70, not the fixture's, so a
// second request reaches the fixture only if the port of the opened item is used.
QByteArray attributes(const QByteArray &views)
{
    return "+-2\r\n+INFO: 0Report\t/report\t127.0.0.1\t70\t+\r\n+VIEWS:\r\n" + views + ".\r\n";
}

// A file that cannot be opened yields "<missing>" and an empty one yields nothing, so a failed
// comparison tells the two apart.
QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Returns the first window that holds a text document, or null while there is none, which is why
// callers poll it. The windows must be ChildFrameBase, as the result of that cast is used
// directly.
CGopherTextDoc *textIn(QMdiArea *area)
{
    for (QMdiSubWindow *w : area->subWindowList())
        if (auto *doc = dynamic_cast<CGopherTextDoc *>(qobject_cast<ChildFrameBase *>(w)->document()))
            return doc;
    return nullptr;
}
} // namespace

// Scripts are queued first, then the server is started, because its port goes into the item or the
// settings. Connections use up the scripts in the order they were queued. A ModalAnswer stands by
// to press buttons in modal dialogs and keeps the titles it saw in seen.
class TestViewChoice : public QObject {
    Q_OBJECT
private:
    // Held by the test object because the directory is deleted with it, and tests read the
    // configuration after start() has returned. A new start() replaces it, so no settings carry
    // over.
    std::unique_ptr<QTemporaryDir> m_config;

    // A program whose configuration holds one view the items do not offer
    // (so the view file exists) and the given settings.
    std::unique_ptr<CTarnwickApp> start(const QByteArray &ini = {})
    {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("TWK_CONFIG", m_config->path().toLocal8Bit());
        QFile cnf(m_config->filePath(QStringLiteral("extviews.cnf")));
        if (!cnf.open(QIODevice::WriteOnly))
            return nullptr;
        cnf.write("#\nname=image/gif\nextension=gif\ntype=g\nviewer=\nrank=3\n");
        // Closed before the program starts, so that the buffered bytes are in the file when it is
        // read.
        cnf.close();
        QFile settings(m_config->filePath(QStringLiteral("tarnwick.ini")));
        if (!settings.open(QIODevice::WriteOnly))
            return nullptr;
        settings.write(ini);
        settings.close();
        auto app = std::make_unique<CTarnwickApp>(QStringList{QStringLiteral("tarnwick")});
        // Set before initInstance, so a home dialog wanted during startup gets the answer false at
        // once instead of waiting for a user.
        app->setHomeDialogRunner([](Services &, QWidget *) { return false; });
        if (!app->initInstance())
            return nullptr;
        return app;
    }

    static CBookmark report(quint16 port)
    {
        CBookmark item('0', "Report", "/report", "127.0.0.1", port);
        item.setGopherPlus(true);
        return item;
    }

private slots:
    // The same test runs with the default settings and with automatic selection off: where there
    // is nothing to choose from, the setting must make no difference.
    void oneViewIsFetchedWithoutAsking_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::newRow("auto select on") << QByteArray();
        QTest::newRow("auto select off") << QByteArray("[Options]\r\nAuto Select View=0\r\n");
    }

    void oneViewIsFetchedWithoutAsking()
    {
        QFETCH(QByteArray, options);
        FixtureServer server;
        server.enqueueScript(Script().expectLine().send(attributes(" text/plain: <1k>\r\n")).close());
        server.enqueueScript(Script().expectLine().send("+-1\r\nHello.\r\n.\r\n").close());
        QVERIFY(server.start());
        auto app = start(options);
        QVERIFY(app);
        // No dialog is expected. Should one appear, it is cancelled rather than left blocking the
        // test, and it shows up in answer.seen, which is checked at the end.
        ModalAnswer answer([](QWidget *w) { clickButton(w, "cancelButton"); });
        CBookmark item = report(server.port());
        app->services().openItem(item, OpenKind::Plain, 0, {});
        QVERIFY(server.waitForFinished(2));
        // Requests count from 0, so this is the second one: the path, a tab, then a plus sign and
        // the view wanted.
        QCOMPARE(server.received(1), QByteArray("/report\t+text/plain\r\n"));
        CGopherTextDoc *text = nullptr;
        // The window can exist before its text has arrived, so the line count is polled too. The
        // dot that ends the reply is not counted as a line.
        QTRY_VERIFY((text = textIn(app->mainFrame()->mdiArea())) && text->lineCount() == 1);
        QCOMPARE(text->line(0), QByteArray("Hello."));
        QVERIFY(answer.seen.isEmpty());
    }

    void cancelOnTheHomeMenuLeavesAWindowSayingSo()
    {
        FixtureServer server;
        server.enqueueScript(Script()
                                 .expectLine()
                                 .send("+-2\r\n+INFO: 1Home\t\t127.0.0.1\t70\t+\r\n+VIEWS:\r\n"
                                       " application/gopher+-menu: <1k>\r\n text/html: <2k>\r\n.\r\n")
                                 .close());
        QVERIFY(server.start());
        // Must exist before start(): the home menu is opened by the startup itself, so the dialog
        // may come up before start() returns.
        ModalAnswer answer([](QWidget *w) { clickButton(w, "cancelButton"); });
        auto app = start("[Home Gopher]\r\nCount of Home Gophers=1\r\nHome Server 1=127.0.0.1\r\nHome Port 1="
                         + QByteArray::number(server.port()) + "\r\nPlus Server 1=1\r\nInitial Menu=Home\r\n");
        QVERIFY(app);
        QTRY_COMPARE(answer.seen, QStringList{"Select Extended View"});
        QMdiArea *area = app->mainFrame()->mdiArea();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Gives a late window or a second connection time to turn up; without the pause the two
        // counts below could pass too early.
        QTest::qWait(50);
        QCOMPARE(area->subWindowList().size(), 1);
        auto *frame = qobject_cast<ChildFrameBase *>(area->subWindowList().first());
        auto *view = qobject_cast<CExtInfo *>(frame->view());
        QVERIFY(view);
        QCOMPARE(view->findChild<QLabel *>()->text(),
                 QStringLiteral("No view of 'Home' was chosen: opening it was cancelled."));
        QCOMPARE(server.connectionCount(), 1);
    }

    void freshConfigurationNamesLanguagesFromTheShippedTable()
    {
        // No language file of the user's: the table that comes with the
        // program names the languages, and nothing complains.
        FixtureServer server;
        server.enqueueScript(
            Script().expectLine().send(attributes(" text/plain En_US: <1k>\r\n text/plain Fr_FR: <1k>\r\n")).close());
        QVERIFY(server.start());
        auto app = start();
        QVERIFY(app);
        QStringList rows;
        // The rows are copied while the dialog is open, as it is gone once Cancel has been
        // pressed. Cancelling also means that one script is enough here.
        ModalAnswer answer([&](QWidget *w) {
            if (auto *select = qobject_cast<CSelectViewDialog *>(w))
                for (int i = 0; i < select->list()->count(); ++i)
                    rows.append(select->list()->item(i)->text());
            clickButton(w, "cancelButton");
        });
        CBookmark item = report(server.port());
        app->services().openItem(item, OpenKind::Plain, 0, {});
        QTRY_VERIFY(!answer.seen.isEmpty());
        QCOMPARE(answer.seen, QStringList{"Select Extended View"});
        QCOMPARE(rows, (QStringList{"text/plain\tEnglish (United States)\t<1k>", "text/plain\tFrench (France)\t<1k>"}));
        // Using the shipped names must not leave a copy among the user's files.
        QVERIFY(!QFileInfo::exists(m_config->filePath(QStringLiteral("language.cnf"))));
    }

    void newViewTakesTheItemsType()
    {
        FixtureServer server;
        server.enqueueScript(
            Script().expectLine().send(attributes(" text/plain: <1k>\r\n application/pdf: <20k>\r\n")).close());
        server.enqueueScript(Script().expectLine().send("+-1\r\nHello.\r\n.\r\n").close());
        QVERIFY(server.start());
        auto app = start();
        QVERIFY(app);
        QString typeShown, nameShown;
        // OK in the selection brings up the edit dialog, because start() configured image/gif and
        // not text/plain. One handler serves both and tells them apart by class.
        ModalAnswer answer([&](QWidget *w) {
            if (auto *select = qobject_cast<CSelectViewDialog *>(w)) {
                clickRow(select->list(), 0);
                clickButton(select, "okButton");
            } else if (auto *edit = qobject_cast<CExtViewsDialog *>(w)) {
                nameShown = edit->nameField()->text();
                typeShown = edit->typeBox()->currentText();
                QTest::mouseClick(edit->addButton(), Qt::LeftButton);
                clickButton(edit, "okButton");
            }
        });
        CBookmark item = report(server.port());
        app->services().openItem(item, OpenKind::Plain, 0, {});
        QVERIFY(server.waitForFinished(2, 10000));
        QCOMPARE(answer.seen, (QStringList{"Select Extended View", "Extended Views"}));
        QCOMPARE(nameShown, QStringLiteral("text/plain"));
        // The item's letter '0' shows as "Text file". Had it not been passed on, the drop-down
        // would stand on its first entry, the directory.
        QCOMPARE(typeShown, QStringLiteral("Text file"));
        QCOMPARE(server.received(1), QByteArray("/report\t+text/plain\r\n"));
        QTRY_VERIFY(textIn(app->mainFrame()->mdiArea()));
        // The record is looked for with CRLF, although start() wrote the file with bare newlines.
        QVERIFY(fileText(m_config->filePath(QStringLiteral("extviews.cnf"))).contains("name=text/plain\r\nextension=\r\ntype=0\r\n"));
    }
};

QTEST_MAIN(TestViewChoice)
#include "tst_viewchoice.moc"
