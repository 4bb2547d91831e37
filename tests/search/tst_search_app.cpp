// Index searches in the real program: a type 7 row of a directory from the
// fixture opens a search window; the words go to the server as
// "selector TAB words CR LF" and the result opens as a directory window
// titled "index : words"; the last words come back in a new search window
// and after a restart.
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "services/view/searchview.h"
#include "toolkit/childframe.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

class TestSearchApp : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_config;

    std::unique_ptr<CTarnwickApp> start(const QString &url)
    {
        qputenv("TWK_CONFIG", m_config.path().toLocal8Bit());
        auto app = std::make_unique<CTarnwickApp>(QStringList{QStringLiteral("tarnwick"), url});
        app->setHomeDialogRunner([](Services &, QWidget *) { return false; });
        if (!app->initInstance())
            return nullptr;
        return app;
    }

    static QMdiSubWindow *windowTitled(QMdiArea *area, const QString &title)
    {
        for (QMdiSubWindow *w : area->subWindowList())
            if (w->windowTitle() == title)
                return w;
        return nullptr;
    }

    // The directory window that lists the index; null until it does.
    static CGopherDirView *menuView(QMdiArea *area)
    {
        for (QMdiSubWindow *w : area->subWindowList()) {
            auto *view = qobject_cast<CGopherDirView *>(qobject_cast<ChildFrameBase *>(w)->view());
            if (view && view->list()->model()->rowCount() == 1
                && view->list()->model()->index(0, 0).data().toString() == QStringLiteral("Find things"))
                return view;
        }
        return nullptr;
    }

    // Opens the menu's index row with a click and Enter; the search window.
    static CSearchView *openIndex(CTarnwickApp &app)
    {
        QMdiArea *area = app.mainFrame()->mdiArea();
        CGopherDirView *view = nullptr;
        if (!QTest::qWaitFor([&] { return (view = menuView(area)) != nullptr; }))
            return nullptr;
        const QPoint at = view->list()->visualRect(view->list()->model()->index(0, 0)).center();
        QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {}, at);
        QTest::keyClick(view->list(), Qt::Key_Return);
        QMdiSubWindow *search = nullptr;
        if (!QTest::qWaitFor([&] { return (search = windowTitled(area, QStringLiteral("Find things"))) != nullptr; }))
            return nullptr;
        return qobject_cast<CSearchView *>(qobject_cast<ChildFrameBase *>(search)->view());
    }

private slots:
    void searchEndToEnd()
    {
        FixtureServer server;
        QVERIFY(server.start());
        const QByteArray menu = "7Find things\t/find\t127.0.0.1\t" + QByteArray::number(server.port()) + "\r\n.\r\n";
        server.enqueueScript(Script().expectLine().send(menu).close());
        server.enqueueScript(Script().expectLine().send("0Result one\t/r1\t127.0.0.1\t70\r\n.\r\n").close());
        server.enqueueScript(Script().expectLine().send("0Result two\t/r2\t127.0.0.1\t70\r\n.\r\n").close());
        const QString url = QStringLiteral("gopher://127.0.0.1:%1/1/menu").arg(server.port());
        {
            auto app = start(url);
            QVERIFY(app);
            QMdiArea *area = app->mainFrame()->mdiArea();
            CSearchView *search = openIndex(*app);
            QVERIFY(search);
            QCOMPARE(server.connectionCount(), 1);   // the index itself is not fetched
            QVERIFY(!search->searchButton()->isEnabled());

            QTest::mouseClick(search->wordsEdit(), Qt::LeftButton);
            QTest::keyClicks(search->wordsEdit(), QStringLiteral("gopher clients"));
            QTest::mouseClick(search->searchButton(), Qt::LeftButton);
            QTRY_COMPARE(server.received(1), QByteArray("/find\tgopher clients\r\n"));
            QMdiSubWindow *results = nullptr;
            QTRY_VERIFY((results = windowTitled(area, QStringLiteral("Find things : gopher clients"))));
            auto *dir = dynamic_cast<CGopherDir *>(qobject_cast<ChildFrameBase *>(results)->document());
            QVERIFY(dir);
            QTRY_VERIFY(dir->isMenuComplete());
            QCOMPARE(dir->itemCount(), 1);

            // The search window stays for the next search; each gets a window.
            search->wordsEdit()->selectAll();
            QTest::keyClicks(search->wordsEdit(), QStringLiteral("veronica"));
            QTest::keyClick(search->wordsEdit(), Qt::Key_Return);
            QTRY_COMPARE(server.received(2), QByteArray("/find\tveronica\r\n"));
            QTRY_VERIFY(windowTitled(area, QStringLiteral("Find things : veronica")));
            QVERIFY(windowTitled(area, QStringLiteral("Find things : gopher clients")));
            QVERIFY(windowTitled(area, QStringLiteral("Find things")));

            // Closed and opened again, the window offers the last words.
            QPointer<QMdiSubWindow> closing = windowTitled(area, QStringLiteral("Find things"));
            closing->close();
            QTRY_VERIFY(!closing);
            search = openIndex(*app);
            QVERIFY(search);
            QCOMPARE(search->wordsEdit()->text(), QStringLiteral("veronica"));
            QVERIFY(search->searchButton()->isEnabled());
        }
        // And after a restart.
        server.enqueueScript(Script().expectLine().send(menu).close());
        auto app = start(url);
        QVERIFY(app);
        CSearchView *search = openIndex(*app);
        QVERIFY(search);
        QCOMPARE(search->wordsEdit()->text(), QStringLiteral("veronica"));
    }
};

QTEST_MAIN(TestSearchApp)
#include "tst_search_app.moc"
