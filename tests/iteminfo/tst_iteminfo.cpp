// "Info on Gopher Item" in the real program: opened by Ctrl+I and the
// toolbar, following the active window and the directory selection until
// it is closed, copying, and keeping its layout when resized.
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/commandids.h"
#include "core/itemurl.h"
#include "core/tarnwickdoc.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "gopherplus/view/iteminfodialog.h"
#include "toolkit/childframe.h"
#include "toolkit/commandrouter.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
CTarnwickDoc *docOf(QMdiSubWindow *w)
{
    auto *frame = qobject_cast<ChildFrameBase *>(w);
    return frame ? dynamic_cast<CTarnwickDoc *>(frame->document()) : nullptr;
}
} // namespace

class TestItemInfo : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_config;
    FixtureServer m_server;
    std::unique_ptr<CTarnwickApp> m_app;
    QMdiSubWindow *m_dirWindow = nullptr;
    QMdiSubWindow *m_plusWindow = nullptr;

    CMainFrame *frame() const { return m_app->mainFrame(); }
    CItemInfoDialog *info() const { return frame()->findChild<CItemInfoDialog *>(); }
    void pressCtrlI() { QTest::keyClick(frame()->mdiArea(), Qt::Key_I, Qt::ControlModifier); }
    void activate(QMdiSubWindow *w)
    {
        frame()->mdiArea()->setActiveSubWindow(w);
        QTRY_COMPARE(frame()->mdiArea()->activeSubWindow(), w);
    }

private slots:
    // A directory window of plain Gopher items and a Gopher+ text window
    // whose attributes are known.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        const QByteArray port = QByteArray::number(m_server.port());
        m_server.enqueueScript(Script().expectLine().send("0Plain text\t/plain\t127.0.0.1\t" + port
                                                          + "\r\n1Sub\t/sub\t127.0.0.1\t" + port + "\r\n.\r\n"));
        m_server.enqueueScript(Script().expectLine().send("A Gopher+ text.\r\n.\r\n"));
        qputenv("TWK_CONFIG", m_config.path().toLocal8Bit());
        m_app = std::make_unique<CTarnwickApp>(
            QStringList{QStringLiteral("tarnwick"), QStringLiteral("gopher://127.0.0.1:%1/1/menu").arg(m_server.port())});
        m_app->setHomeDialogRunner([](Services &, QWidget *) { return false; });
        QVERIFY(m_app->initInstance());
        QVERIFY(QTest::qWaitForWindowActive(frame()));
        QMdiArea *area = frame()->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        m_dirWindow = area->subWindowList().first();
        QTRY_VERIFY(dynamic_cast<CGopherDir *>(docOf(m_dirWindow))->isMenuComplete());

        CBookmark plus('0', "Plus text", "/plus", "127.0.0.1", m_server.port());
        plus.setGopherPlus(true);
        plus.setAttributeText("Extended information:\r\nAbstract:\r\nA short abstract.\r\n");
        QVERIFY(m_app->services().openItem(plus, OpenKind::Plain, 0, {}));
        QTRY_COMPARE(area->subWindowList().size(), 2);
        m_plusWindow = area->currentSubWindow();
        QVERIFY(m_server.waitForFinished(2));
        QCOMPARE(m_server.received(1), QByteArray("/plus\t+\r\n"));
    }

    void ctrlIShowsTheBlockAndForGopherPlusTheAttributes()
    {
        activate(m_dirWindow);
        QVERIFY(!info());
        pressCtrlI();
        QTRY_VERIFY(info() && info()->isVisible());
        QCOMPARE(info()->windowTitle(), QString("Info on Gopher Item"));
        QVERIFY(!info()->isModal());
        // In a directory window, the directory's own item.
        QCOMPARE(info()->text(), itemTextBlock(docOf(m_dirWindow)->item()));
        QVERIFY(info()->textView()->toPlainText().startsWith("Name="));
        QVERIFY(!info()->text().contains("Extended information"));

        activate(m_plusWindow);
        const CBookmark &plusItem = docOf(m_plusWindow)->GetItem();
        QCOMPARE(info()->text(), itemTextBlock(plusItem) + "Extended information:\r\nAbstract:\r\nA short abstract.\r\n");
        QVERIFY(info()->textView()->toPlainText().endsWith("Abstract:\nA short abstract.\n"));
    }

    // A window whose reply came over TLS says so, and with which version;
    // a plain one (the fixture speaks plain text) has no such line.
    void tlsWindowShowsItsProtocol()
    {
        activate(m_plusWindow);
        if (!info())
            pressCtrlI();
        QTRY_VERIFY(info() && info()->isVisible());
        QVERIFY(!info()->text().contains("Connection="));
        QVERIFY(docOf(m_plusWindow)->GetItem().connection().isEmpty());

        docOf(m_plusWindow)->setConnection("TLS 1.3");
        activate(m_dirWindow);
        activate(m_plusWindow);
        const CBookmark &plusItem = docOf(m_plusWindow)->GetItem();
        QCOMPARE(info()->text(), itemTextBlock(plusItem) + "Connection=TLS 1.3\r\n"
                                     + "Extended information:\r\nAbstract:\r\nA short abstract.\r\n");
        QVERIFY(info()->textView()->toPlainText().contains("\nConnection=TLS 1.3\n"));
        docOf(m_plusWindow)->setConnection({});
    }

    void followsTheDirectorySelection()
    {
        activate(m_dirWindow);
        QVERIFY(info());
        auto *view = qobject_cast<CGopherDirView *>(qobject_cast<ChildFrameBase *>(m_dirWindow)->view());
        QListView *list = view->list();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        const CGopherDir *dir = dynamic_cast<CGopherDir *>(docOf(m_dirWindow));
        QTRY_COMPARE(info()->text(), itemTextBlock(*dir->itemAt(1)));
        QVERIFY(info()->text().startsWith("Name=Sub\r\n"));
    }

    void copyTakesTheSelectionOrEverything()
    {
        QVERIFY(info());
        QPlainTextEdit *text = info()->textView();
        QTextCursor start = text->textCursor();
        start.setPosition(0);
        text->setTextCursor(start);
        QApplication::clipboard()->clear();
        QTest::mouseClick(info()->copyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QString::fromLatin1(info()->text()));
        QVERIFY(!text->textCursor().hasSelection());

        // Selected with the keyboard: the first line only.
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_End, Qt::ShiftModifier);
        QTest::mouseClick(info()->copyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QString("Name=Sub"));
    }

    void resizingKeepsTheLayout()
    {
        QVERIFY(info());
        info()->resize(500, 400);
        QTRY_COMPARE(info()->size(), QSize(500, 400));
        const QRect textRect = info()->textView()->geometry();
        const int border = textRect.left();
        QVERIFY(border >= 1);
        QCOMPARE(textRect.top(), border);
        QCOMPARE(textRect.right(), 500 - 1 - border);
        const QRect copy = info()->copyButton()->geometry(), help = info()->helpButton()->geometry();
        // The buttons keep their size, sit in one row along the bottom, and
        // are centred.
        QCOMPARE(copy.size(), info()->copyButton()->sizeHint());
        QCOMPARE(copy.top(), info()->closeButton()->geometry().top());
        QCOMPARE(copy.bottom(), 400 - 1 - border);
        QVERIFY(qAbs(copy.left() - (500 - 1 - help.right())) <= 1);
        QVERIFY(textRect.bottom() < copy.top());
    }

    void closedItStaysClosedUntilTheCommand()
    {
        QVERIFY(info());
        QTest::mouseClick(info()->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!info());
        activate(m_plusWindow);
        activate(m_dirWindow);
        QTest::qWait(50);
        QVERIFY(!info());

        // The toolbar button opens it again, on the active window's item.
        auto *toolbar = frame()->findChild<QToolBar *>(QStringLiteral("toolbar"));
        QAction *action = frame()->commandActions().action(Cmd::InfoOnItem);
        frame()->commandActions().updateAction(action);
        QWidget *button = toolbar->widgetForAction(action);
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(info());
        QCOMPARE(info()->text(), itemTextBlock(docOf(m_dirWindow)->item()));
    }

    void cleanupTestCase() { m_app.reset(); }
};

QTEST_MAIN(TestItemInfo)
#include "tst_iteminfo.moc"
