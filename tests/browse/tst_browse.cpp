// Browsing real servers in the real program: a directory window from the
// command line, sub-directories by double click, Enter and Fetch Item,
// Back track, and a Gopher+ item opened through its attributes.
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMutex>
#include <QtTest>
#include <atomic>
#include <poll.h>
#include <thread>

#include "app/addressfield.h"
#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/commandids.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "documents/model/gophertextdoc.h"
#include "tests/peers/peers.h"
#include "tests/peers/recordingproxy.h"
#include "toolkit/childframe.h"
#include "toolkit/commandrouter.h"

namespace {
CGopherDir *dirOf(QMdiSubWindow *w)
{
    auto *frame = qobject_cast<ChildFrameBase *>(w);
    return frame ? dynamic_cast<CGopherDir *>(frame->document()) : nullptr;
}

CGopherDirView *viewOf(QMdiSubWindow *w)
{
    auto *frame = qobject_cast<ChildFrameBase *>(w);
    return frame ? qobject_cast<CGopherDirView *>(frame->view()) : nullptr;
}

qsizetype rowWithTitle(CGopherDir *dir, const QByteArray &title)
{
    for (qsizetype i = 0; i < dir->itemCount(); ++i)
        if (dir->itemAt(i)->title().startsWith(title))
            return i;
    return -1;
}
}

class TestBrowse : public QObject {
    Q_OBJECT
private:
    Peers m_peers;
    QTemporaryDir m_home;

    std::unique_ptr<CTarnwickApp> start(const QString &url)
    {
        qputenv("TWK_CONFIG", m_home.path().toLocal8Bit());
        {
            QFile ini(m_home.filePath(QStringLiteral("tarnwick.ini")));
            if (!ini.exists() && ini.open(QIODevice::WriteOnly))
                ini.write("[Bookmark Categories]\r\nCategory0=Main\r\n[Default Category]\r\nCategory=Main\r\n");
        }
        auto app = std::make_unique<CTarnwickApp>(QStringList{QStringLiteral("tarnwick"), url});
        app->setHomeDialogRunner([](Services &, QWidget *) { return false; });
        if (!app->initInstance())
            return nullptr;
        return app;
    }

    // The row's item opened the way the user asked; returns the window
    // that is active afterwards.
    QMdiSubWindow *openRow(CTarnwickApp &app, QMdiSubWindow *from, qsizetype row, const QString &how)
    {
        CGopherDirView *view = viewOf(from);
        QListView *list = view->list();
        const QModelIndex index = list->model()->index(int(row), 0);
        list->setCurrentIndex(index);
        if (how == QLatin1String("double click")) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        } else if (how == QLatin1String("Enter")) {
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            app.mainFrame()->commandActions().action(Cmd::FetchItem)->trigger();
        }
        return app.mainFrame()->mdiArea()->currentSubWindow();
    }

private slots:
    void initTestCase()
    {
        m_peers = Peers::load();
        if (!m_peers.ok)
            QSKIP(qPrintable(m_peers.error));
    }

    void subDirectoriesEveryWay()
    {
        auto app = start(QStringLiteral("gopher://127.0.0.1:%1/1/subdir").arg(m_peers.gophernicus));
        QVERIFY(app);
        QMdiArea *area = app->mainFrame()->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        QMdiSubWindow *root = area->subWindowList().first();
        QTRY_VERIFY(dirOf(root)->isMenuComplete());
        const qsizetype deeper = rowWithTitle(dirOf(root), "deeper");
        QVERIFY(deeper >= 0);

        // The first way opens a window; the others find it open and only
        // bring it forward.
        QMdiSubWindow *first = nullptr;
        for (const QString &how : {QStringLiteral("double click"), QStringLiteral("Enter"), QStringLiteral("Fetch Item")}) {
            area->setActiveSubWindow(root);
            QMdiSubWindow *now = openRow(*app, root, deeper, how);
            QTRY_COMPARE(area->subWindowList().size(), 2);
            QTRY_VERIFY(area->currentSubWindow() != root);
            now = area->currentSubWindow();
            if (!first)
                first = now;
            QCOMPARE(now, first);
        }
        CGopherDir *sub = dirOf(first);
        QTRY_VERIFY(sub->isMenuComplete());
        QVERIFY(rowWithTitle(sub, "deep.txt") >= 0);
        QCOMPARE(sub->item().parentUrl(), dirOf(root)->url());

        // Back track returns to the window it came from.
        app->mainFrame()->commandActions().updateAll();
        QAction *back = app->mainFrame()->commandActions().action(Cmd::BackTrack);
        app->mainFrame()->commandActions().updateAction(back);
        QVERIFY(back->isEnabled());
        back->trigger();
        QTRY_COMPARE(area->currentSubWindow(), root);

        // Add Bookmark files the current line's item in the default category.
        viewOf(root)->list()->setCurrentIndex(viewOf(root)->list()->model()->index(int(deeper), 0));
        QAction *add = app->mainFrame()->commandActions().action(Cmd::AddBookmark);
        app->mainFrame()->commandActions().updateAction(add);
        QVERIFY(add->isEnabled());
        add->trigger();
        auto settingsText = [this] {
            QFile ini(m_home.filePath(QStringLiteral("tarnwick.ini")));
            return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
        };
        QTRY_VERIFY2(settingsText().contains("Path0=%2Fsubdir%2Fdeeper%2F"), settingsText().constData());
        QVERIFY(settingsText().contains("[Bookmarks: Main]"));

        // A text item opens a text window with its lines.
        const qsizetype notes = rowWithTitle(dirOf(root), "notes.txt");
        QVERIFY(notes >= 0);
        area->setActiveSubWindow(root);
        openRow(*app, root, notes, QStringLiteral("Enter"));
        QTRY_COMPARE(area->subWindowList().size(), 3);
        auto *text = dynamic_cast<CGopherTextDoc *>(qobject_cast<ChildFrameBase *>(area->currentSubWindow())->document());
        QVERIFY(text);
        QTRY_VERIFY(text->lineCount() > 0);
        QCOMPARE(text->line(0), QByteArray("Notes inside the sub-directory."));
    }

    void gopherPlusThroughItsAttributes()
    {
        RecordingProxy proxy(m_peers.pygopherd);
        auto app = start(QStringLiteral("gopher://127.0.0.1:%1/").arg(m_peers.pygopherd));
        QVERIFY(app);
        QMdiArea *area = app->mainFrame()->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        // pygopherd ends its menus by closing: the menu completes then.
        QTRY_VERIFY(dirOf(area->subWindowList().first())->isMenuComplete());
        QVERIFY(rowWithTitle(dirOf(area->subWindowList().first()), "Sub-directory") >= 0);

        // A Gopher+ directory, as a bookmark would name it, through the proxy.
        CBookmark plus('1', "Sub-directory", "/subdir", "127.0.0.1", proxy.port());
        plus.setGopherPlus(true);
        app->services().openItem(plus, OpenKind::Plain, 0, {});
        QTRY_COMPARE_WITH_TIMEOUT(area->subWindowList().size(), 2, 10000);
        CGopherDir *sub = nullptr;
        QTRY_VERIFY((sub = dirOf(area->currentSubWindow())) && sub->isMenuComplete());
        QTRY_COMPARE(proxy.requests().size(), 2);
        QCOMPARE(proxy.requests().at(0), QByteArray("/subdir\t!\r\n"));
        QCOMPARE(proxy.requests().at(1), QByteArray("/subdir\t$\r\n"));
        QVERIFY2(sub->item().attributeText().startsWith("Extended information:"), sub->item().attributeText().constData());
        QVERIFY(sub->itemCount() > 0);
        // The "\t$" listing carries each item's attributes.
        const qsizetype notes = rowWithTitle(sub, "notes");
        QVERIFY(notes >= 0);
        QVERIFY(!sub->itemAt(notes)->attributeText().isEmpty());
    }

    void windowUrlTypedBackSendsTheSameRequest()
    {
        // The address field names a Gopher+ directory's window by its URL,
        // suffix and all; typed back in, that URL must send what the window
        // sent, not the suffix a second time.
        RecordingProxy proxy(m_peers.pygopherd);
        auto app = start(QStringLiteral("gopher://127.0.0.1:%1/").arg(m_peers.pygopherd));
        QVERIFY(app);
        QMdiArea *area = app->mainFrame()->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        CBookmark plus('1', "Sub-directory", "/subdir", "127.0.0.1", proxy.port());
        plus.setGopherPlus(true);
        app->services().openItem(plus, OpenKind::Plain, 0, {});
        CGopherDir *sub = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sub = dirOf(area->currentSubWindow())) && sub->isMenuComplete()
                                     && sub->item().port() == proxy.port(), 10000);
        QTRY_COMPARE(proxy.requests().size(), 2);
        AddressField *field = app->mainFrame()->addressField();
        const QString shown = QStringLiteral("gopher://127.0.0.1:%1/1/subdir%09$").arg(proxy.port());
        QTRY_COMPARE(field->text(), shown);

        area->currentSubWindow()->close();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, shown);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(proxy.requests().size(), 4, 10000);
        QCOMPARE(proxy.requests().at(2), QByteArray("/subdir\t!\r\n"));
        QCOMPARE(proxy.requests().at(3), QByteArray("/subdir\t$\r\n"));
        QTRY_VERIFY((sub = dirOf(area->currentSubWindow())) && sub->isMenuComplete());
        QVERIFY(sub->itemCount() > 0);
        QTRY_COMPARE(field->text(), shown);
    }
};

QTEST_MAIN(TestBrowse)
#include "tst_browse.moc"
