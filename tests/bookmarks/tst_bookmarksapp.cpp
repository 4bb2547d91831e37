// Bookmarks in the real program, with the mouse and the keyboard: the first
// bookmark from a directory or a text window asks for its category, quick
// fetch opens a stored one, and the Bookmark Editor edits, moves, copies,
// pastes and deletes.
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "bookmarks/model/bookmarkstore.h"
#include "bookmarks/view/bookmarkeditor.h"
#include "bookmarks/view/categorydialog.h"
#include "bookmarks/view/quickfetchdialog.h"
#include "core/commandids.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "documents/model/gophertextdoc.h"
#include "tests/bookmarks/uidriver.h"
#include "toolkit/childframe.h"
#include "toolkit/commandrouter.h"
#include "tools/fixture/fixtureserver.h"

using namespace UiDriver;
using fixture::FixtureServer;
using fixture::Script;

namespace {

QByteArray menuFor(quint16 port)
{
    const QByteArray p = QByteArray::number(port);
    return "0Notes\t/notes.txt\t127.0.0.1\t" + p + "\r\n1Library\t/library\t127.0.0.1\t" + p + "\r\n"
           + "0Poems\t/poems.txt\t127.0.0.1\t" + p + "\r\n.\r\n";
}

// Answers the next message box with that button and keeps its text.
void answerBox(QMessageBox::StandardButton button, QStringList *texts = nullptr)
{
    whenModal<QMessageBox>([button, texts](QMessageBox *box) {
        if (texts)
            texts->append(box->text());
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
}

QPushButton *buttonOf(QWidget *window, const char *name) { return window->findChild<QPushButton *>(QLatin1String(name)); }

QList<QByteArray> titlesOf(const CBookmarkArray &items)
{
    QList<QByteArray> titles;
    for (qsizetype i = 0; i < items.count(); ++i)
        titles.append(items.at(i).title());
    return titles;
}

} // namespace

class TestBookmarksApp : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_config;
    FixtureServer m_server;

    std::unique_ptr<CTarnwickApp> start()
    {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("TWK_CONFIG", m_config->path().toLocal8Bit());
        auto app = std::make_unique<CTarnwickApp>(
            QStringList{"tarnwick", QStringLiteral("gopher://127.0.0.1:%1/1/").arg(m_server.port())});
        app->setHomeDialogRunner([](Services &, QWidget *) { return false; });
        if (!app->initInstance())
            return nullptr;
        return app;
    }

    static CGopherDirView *dirView(QMdiSubWindow *w)
    {
        auto *frame = qobject_cast<ChildFrameBase *>(w);
        return frame ? qobject_cast<CGopherDirView *>(frame->view()) : nullptr;
    }

    // Clicks the command's toolbar button, or its entry in the menu that
    // holds it when the toolbar has none.
    static bool press(CTarnwickApp &app, int command)
    {
        app.mainFrame()->commandActions().updateAll();
        QAction *action = app.mainFrame()->commandActions().action(command);
        auto *bar = app.mainFrame()->findChild<QToolBar *>("toolbar");
        if (QWidget *button = bar->widgetForAction(action)) {
            if (!button->isEnabled())
                return false;
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
        for (QMenu *menu : app.mainFrame()->findChildren<QMenu *>()) {
            if (!menu->actions().contains(action))
                continue;
            menu->popup(app.mainFrame()->mapToGlobal(QPoint(10, 10)));
            if (!QTest::qWaitForWindowExposed(menu) || !action->isEnabled())
                return false;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return true;
        }
        return false;
    }

    // The program with its first directory window listed.
    static QMdiSubWindow *firstWindow(CTarnwickApp &app)
    {
        QMdiArea *area = app.mainFrame()->mdiArea();
        if (!QTest::qWaitFor([&] { return area->subWindowList().size() == 1; }))
            return nullptr;
        QMdiSubWindow *window = area->subWindowList().first();
        auto *dir = dynamic_cast<CGopherDir *>(qobject_cast<ChildFrameBase *>(window)->document());
        return QTest::qWaitFor([&] { return dir->isMenuComplete(); }) ? window : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.setDefaultScript(Script().expectLine().send(menuFor(m_server.port())).close());
    }

    void firstBookmarkAsksForACategory_data()
    {
        QTest::addColumn<bool>("fromText");
        QTest::newRow("from a directory window: a new name on OK") << false;
        QTest::newRow("from a text window: Create, then OK") << true;
    }
    void firstBookmarkAsksForACategory()
    {
        QFETCH(bool, fromText);
        auto app = start();
        QVERIFY(app);
        QMdiSubWindow *root = firstWindow(*app);
        QVERIFY(root);
        // The text window shows Poems while the directory's line is Notes,
        // so each window is seen to file its own item.
        QListView *list = dirView(root)->list();
        const QByteArray first = fromText ? "Poems" : "Notes", second = fromText ? "Notes" : "Poems";
        QVERIFY(clickRow(list, first, {}, fromText));
        QMdiArea *area = app->mainFrame()->mdiArea();
        if (fromText) {
            QTRY_COMPARE(area->subWindowList().size(), 2);
            auto *text = dynamic_cast<CGopherTextDoc *>(
                qobject_cast<ChildFrameBase *>(area->currentSubWindow())->document());
            QVERIFY(text);
            QTRY_VERIFY(text->lineCount() > 0);
        }

        QStringList asked, titles;
        whenModal<CCategoryDialog>([&](CCategoryDialog *dialog) {
            titles.append(dialog->windowTitle());
            QTest::keyClicks(dialog->findChild<QLineEdit *>("nameEdit"), "Reading");
            if (fromText) {
                QTest::mouseClick(buttonOf(dialog, "createButton"), Qt::LeftButton);
            } else {
                answerBox(QMessageBox::Yes, &asked);
            }
            QTest::keyClick(dialog->findChild<QLineEdit *>("nameEdit"), Qt::Key_Return);
        });
        QVERIFY(press(*app, Cmd::AddBookmark));
        QCOMPARE(titles, QStringList{"Select category to save bookmark in"});
        QCOMPARE(asked, fromText ? QStringList() : QStringList{"Do you wish to create the category 'Reading'?"});
        CBookmarkStore &store = app->mainFrame()->bookmarkStore();
        QCOMPARE(store.categoryNames(), QList<QByteArray>{"Reading"});
        QCOMPARE(store.loadTitles("Reading"), QList<QByteArray>{first});

        // The one category is the default from now on: no more asking.
        area->setActiveSubWindow(root);
        QVERIFY(clickRow(list, second));
        QVERIFY(press(*app, Cmd::AddBookmark));
        QCOMPARE(store.loadTitles("Reading"), QList<QByteArray>({first, second}));
        QFile ini(m_config->filePath("tarnwick.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("[Bookmarks: Reading]\r\nCount=2\r\nName0=" + first));
    }

    void quickFetchAndTheEditor()
    {
        auto app = start();
        QVERIFY(app);
        QMdiSubWindow *root = firstWindow(*app);
        QVERIFY(root);
        CBookmarkStore &store = app->mainFrame()->bookmarkStore();
        QVERIFY(store.createCategory("Reading"));
        for (const char *title : {"Notes", "Library", "Poems"}) {
            QVERIFY(clickRow(dirView(root)->list(), title));
            QVERIFY(press(*app, Cmd::AddBookmark));
        }
        QCOMPARE(store.loadTitles("Reading").size(), 3);

        // Quick fetch: a double click on a title opens it.
        QMdiArea *area = app->mainFrame()->mdiArea();
        const int connections = m_server.connectionCount();
        whenModal<CQuickFetchDialog>([](CQuickFetchDialog *dialog) {
            QVERIFY(clickRow(dialog->findChild<QListWidget *>("bookmarkList"), "Library", {}, true));
        });
        QVERIFY(press(*app, Cmd::FetchBookmark));
        QTRY_COMPARE(area->subWindowList().size(), 2);
        QTRY_COMPARE(m_server.connectionCount(), connections + 1);
        QTRY_COMPARE(m_server.received(connections), QByteArray("/library\r\n"));

        // A second category, made with the Categories command.
        whenModal<CCategoryDialog>([](CCategoryDialog *dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit *>("nameEdit"), "Archive");
            QTest::mouseClick(buttonOf(dialog, "createButton"), Qt::LeftButton);
            QTest::mouseClick(buttonOf(dialog, "cancelButton"), Qt::LeftButton);
        });
        QVERIFY(press(*app, Cmd::Categories));
        QCOMPARE(store.categoryNames(), QList<QByteArray>({"Reading", "Archive"}));
        store.setDefaultCategory("Reading");

        // The editor: a title and a port edited and saved with OK.
        QVERIFY(press(*app, Cmd::EditBookmarks));
        auto *editor = app->mainFrame()->findChild<CBookmarkEditor *>();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QCOMPARE(editor->windowTitle(), QString("Category: Reading, 3 bookmarks"));
        auto *titles = editor->findChild<QListView *>("bookmarkList");
        QVERIFY(clickRow(titles, "Poems"));
        auto *title = editor->findChild<QLineEdit *>("titleEdit");
        auto *port = editor->findChild<QLineEdit *>("portEdit");
        title->selectAll();
        QTest::keyClicks(title, "Verse");
        port->selectAll();
        QTest::keyClicks(port, "7071");
        QTest::mouseClick(buttonOf(editor, "okButton"), Qt::LeftButton);
        QTRY_VERIFY(!app->mainFrame()->findChild<CBookmarkEditor *>());
        const std::optional<CBookmark> verse = store.loadOne("Reading", 2);
        QCOMPARE(verse->title(), QByteArray("Verse"));
        QCOMPARE(verse->port(), quint16(7071));

        // Move one to Archive.
        QVERIFY(press(*app, Cmd::EditBookmarks));
        QTRY_VERIFY(editor = app->mainFrame()->findChild<CBookmarkEditor *>());
        titles = editor->findChild<QListView *>("bookmarkList");
        QVERIFY(clickRow(titles, "Verse"));
        whenModal<CCategoryDialog>([](CCategoryDialog *dialog) {
            QVERIFY(clickRow(dialog->findChild<QListWidget *>("categoryList"), "Archive", {}, true));
        });
        QTest::mouseClick(buttonOf(editor, "moveButton"), Qt::LeftButton);
        QCOMPARE(store.loadTitles("Archive"), QList<QByteArray>{"Verse"});

        // Copy two, switch to Archive, paste: equal bookmarks.
        QVERIFY(clickRow(titles, "Library"));
        QVERIFY(clickRow(titles, "Notes", Qt::ControlModifier));
        QTest::mouseClick(buttonOf(editor, "copyButton"), Qt::LeftButton);
        QCOMPARE(editor->statusText(), QString("Copied 2 items to clipboard"));
        QVERIFY(choose(editor->findChild<QComboBox *>("categoryCombo"), "Archive"));
        QCOMPARE(editor->editedCategory(), QByteArray("Archive"));
        QCOMPARE(store.loadTitles("Reading"), QList<QByteArray>({"Notes", "Library"}));   // saved on the way
        QTest::mouseClick(buttonOf(editor, "pasteButton"), Qt::LeftButton);
        QCOMPARE(editor->statusText(), QString("Copied 2 items from the clipboard"));
        QTest::mouseClick(buttonOf(editor, "okButton"), Qt::LeftButton);
        QTRY_VERIFY(!app->mainFrame()->findChild<CBookmarkEditor *>());
        const CBookmarkArray reading = store.loadCategory("Reading"), archive = store.loadCategory("Archive");
        // Copied in list order, so pasted after Verse as Library, Notes.
        QCOMPARE(titlesOf(archive), QList<QByteArray>({"Verse", "Library", "Notes"}));
        QCOMPARE(titlesOf(reading), QList<QByteArray>({"Notes", "Library"}));
        for (int i = 0; i < 2; ++i) {
            const CBookmark &a = reading.at(i), &b = archive.at(2 - i);
            QCOMPARE(b.title(), a.title());
            QCOMPARE(b.host(), a.host());
            QCOMPARE(b.port(), a.port());
            QCOMPARE(b.request(), a.request());
            QCOMPARE(b.type(), a.type());
            QCOMPARE(b.flags(), a.flags());
        }

        // Delete two selected ones: asked once, gone on OK.
        store.setDefaultCategory("Archive");
        QVERIFY(press(*app, Cmd::EditBookmarks));
        QTRY_VERIFY(editor = app->mainFrame()->findChild<CBookmarkEditor *>());
        titles = editor->findChild<QListView *>("bookmarkList");
        QVERIFY(clickRow(titles, "Notes"));
        QVERIFY(clickRow(titles, "Verse", Qt::ControlModifier));
        QStringList asked;
        answerBox(QMessageBox::Ok, &asked);
        QTest::mouseClick(buttonOf(editor, "deleteButton"), Qt::LeftButton);
        QCOMPARE(asked, QStringList{"Are you sure you want to delete all these bookmarks?"});
        QCOMPARE(editor->statusText(), QString("Deleted 2 items"));
        // Escape is Cancel, which asks first: the changes would go.
        answerBox(QMessageBox::Cancel, &asked);
        QTest::keyClick(titles, Qt::Key_Escape);
        QCOMPARE(asked.last(), QString("Cancelling will cause changes to be ignored"));
        QVERIFY(editor->isVisible());
        QTest::mouseClick(buttonOf(editor, "okButton"), Qt::LeftButton);
        QTRY_VERIFY(!app->mainFrame()->findChild<CBookmarkEditor *>());
        QCOMPARE(store.loadTitles("Archive"), QList<QByteArray>{"Library"});

        // Leaving the program with changes in the editor asks nothing and
        // keeps the file as it was.
        QVERIFY(press(*app, Cmd::EditBookmarks));
        QTRY_VERIFY(editor = app->mainFrame()->findChild<CBookmarkEditor *>());
        QVERIFY(clickRow(editor->findChild<QListView *>("bookmarkList"), "Library"));
        QTest::mouseClick(buttonOf(editor, "deleteButton"), Qt::LeftButton);
        QVERIFY(editor->isCategoryChanged());
        QStringList boxes;
        QTimer *watch = whenModal<QMessageBox>([&](QMessageBox *box) {
            boxes.append(box->text());
            box->reject();
        });
        app->mainFrame()->close();
        delete watch;
        QCOMPARE(boxes, QStringList{});
        QTRY_VERIFY(!app->mainFrame()->findChild<CBookmarkEditor *>());
        QCOMPARE(CBookmarkStore(app->services()).loadTitles("Archive"), QList<QByteArray>{"Library"});
    }
};

QTEST_MAIN(TestBookmarksApp)
#include "tst_bookmarksapp.moc"
