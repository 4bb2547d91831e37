// View > Encoding in the real program: clicked with the mouse on a window
// of box-drawing art from the fixture, drawn again at once, and kept for
// that server across a restart.
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QListView>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include "app/mainframe.h"
#include "core/commandids.h"
#include "toolkit/commandrouter.h"
#include "app/tarnwickapp.h"
#include "tests/support/appwindows.h"
#include "core/serverencodings.h"
#include "core/settingkeys.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "documents/model/gophertextdoc.h"
#include "documents/view/gophertextview.h"
#include "platform/profile.h"
#include "toolkit/childframe.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
// A frame of double lines around shaded blocks, as the PC drew it.
const QByteArray Art = "\xC9\xCD\xCD\xBB\r\n\xBA\xB0\xDB\xBA\r\n\xC8\xCD\xCD\xBC\r\n.\r\n";
// Lines one and two of Art as CP437 shows them: C9 CD CD BB reads as the double corner, two bars
// and the other corner. The lone dot that ends Art closes the transfer and is not a line, so the
// document has three lines.
const QString ArtFirstLine = QStringLiteral("\u2554\u2550\u2550\u2557");
const QString ArtSecondLine = QStringLiteral("\u2551\u2591\u2588\u2551");

// Looks only at the menu's direct entries and compares the whole text, mnemonic ampersand
// included, so "&Encoding" matches where "Encoding" would not. Null when no entry with a submenu
// has that text.
QMenu *subMenu(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->menu() && a->text() == text)
            return a->menu();
    return nullptr;
}

// Opens View with the mouse, then Encoding, and clicks the entry.
bool clickEncoding(CMainFrame *frame, const QString &entry)
{
    QMenuBar *bar = frame->menuBar();
    QAction *view = nullptr;
    for (QAction *a : bar->actions())
        if (a->text() == QLatin1String("&View"))
            view = a;
    if (!view)
        return false;
    // A menu entry is no widget of its own, so the click goes to the bar at the centre of the
    // entry's rectangle.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(view).center());
    // The popup opens through the event loop. It has to be on screen before its entries have
    // places that can be clicked.
    if (!QTest::qWaitFor([&] { return view->menu()->isVisible(); }))
        return false;
    QMenu *encoding = subMenu(view->menu(), QStringLiteral("&Encoding"));
    if (!encoding)
        return false;
    // A submenu is represented in its parent by its menuAction, and it is that action's rectangle
    // in View that opens Encoding.
    QAction *opener = encoding->menuAction();
    QTest::mouseClick(view->menu(), Qt::LeftButton, {}, view->menu()->actionGeometry(opener).center());
    if (!QTest::qWaitFor([&] { return encoding->isVisible(); }))
        return false;
    for (QAction *a : encoding->actions()) {
        if (a->text() == entry) {
            // A click on a disabled entry would choose nothing, so it is reported as a failure
            // here rather than by a wait that runs out.
            if (!a->isEnabled())
                return false;
            QTest::mouseClick(encoding, Qt::LeftButton, {}, encoding->actionGeometry(a).center());
            // The popup hides once an entry is taken, so true means that the click was accepted
            // and the menu is out of the way for what follows.
            return QTest::qWaitFor([&] { return !encoding->isVisible(); });
        }
    }
    return false;
}

// Null while no child window is current or while its document is of another type, which lets the
// tests poll it until the window has opened.
template <class Doc>
Doc *activeDocument(QMdiArea *area)
{
    auto *frame = qobject_cast<ChildFrameBase *>(area->currentSubWindow());
    return frame ? dynamic_cast<Doc *>(frame->document()) : nullptr;
}
}

class TestEncodingsApp : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, so two starts within one test share a settings file. That
    // is how the second start can find what the first one stored.
    QTemporaryDir m_config;

    // The variable is set before the launch because the program has to find its settings directory
    // while starting up.
    std::unique_ptr<CTarnwickApp> start(const QStringList &arguments)
    {
        qputenv("TWK_CONFIG", m_config.path().toLocal8Bit());
        return appwindows::launch(arguments);
    }

private slots:
    // Qt Test calls this after each test function. Without it a choice stored by one test could
    // reach the next one if its server got the same port.
    void cleanup() { QFile::remove(m_config.filePath(QStringLiteral("tarnwick.ini"))); }

    void cp437ArtStaysChosenAfterRestart()
    {
        FixtureServer server;
        QVERIFY(server.start());
        // The same script answers both starts. The server also stays up throughout, since its port
        // is part of the key under which the choice is stored.
        server.setDefaultScript(Script().expectLine().send(Art).close());
        const QString url = QStringLiteral("gopher://127.0.0.1:%1/0/art.txt").arg(server.port());

        auto app = start({url});
        QVERIFY(app);
        QMdiArea *area = app->mainFrame()->mdiArea();
        QTRY_VERIFY(activeDocument<CGopherTextDoc>(area));
        auto *doc = activeDocument<CGopherTextDoc>(area);
        // The reply arrives over a socket, so lines are counted and read only once the document is
        // complete.
        QTRY_VERIFY(doc->isComplete());
        QCOMPARE(doc->lineCount(), 3);
        // Not UTF-8: today's rule reads it as Latin-1.
        QCOMPARE(doc->lineText(0), QStringLiteral("\u00C9\u00CD\u00CD\u00BB"));
        auto *view = qobject_cast<CGopherTextView *>(qobject_cast<ChildFrameBase *>(area->currentSubWindow())->view());
        QVERIFY(view);
        const QImage before = view->viewport()->grab().toImage();

        QVERIFY(clickEncoding(app->mainFrame(), QStringLiteral("&CP437 (DOS)")));
        // Checked without waiting: the text has to be read anew by the time the click returns,
        // with no second fetch.
        QCOMPARE(doc->lineText(0), ArtFirstLine);
        QCOMPARE(doc->lineText(1), ArtSecondLine);
        // Drawn with the new characters, from the same bytes.
        QVERIFY(view->viewport()->grab().toImage() != before);
        QCOMPARE(doc->line(0), QByteArray("\xC9\xCD\xCD\xBB"));
        // Copy takes the text as shown (nothing marked: all of it).
        app->mainFrame()->commandActions().updateAll();
        // The states are refreshed first because a trigger does nothing on an action that is still
        // set disabled.
        app->mainFrame()->commandActions().action(Cmd::EditCopy)->trigger();
        QTRY_VERIFY2(QApplication::clipboard()->text().startsWith(ArtFirstLine + QLatin1Char('\n') + ArtSecondLine),
                     qPrintable(QApplication::clipboard()->text()));
        // Find looks for what is shown.
        doc->FindText(QStringLiteral("\u2588"), true, false, false);
        // Positions are column, then line, both from zero: the full block is the third character
        // of the second line, hence 2 and 1.
        QCOMPARE(doc->selectionStart(), (TextPosition{2, 1}));
        // The menu shows the choice.
        app->mainFrame()->commandActions().updateAll();
        QVERIFY(app->mainFrame()->commandActions().action(Cmd::EncodingFirst + 4)->isChecked());
        QVERIFY(!app->mainFrame()->commandActions().action(Cmd::EncodingFirst)->isChecked());
        // Ends the program within the same process. The area, document and view pointers die with
        // it, so area and doc are fetched anew after the second start.
        app.reset();

        {
            PrivateProfile profile(m_config.filePath(QStringLiteral("tarnwick.ini")));
            // What is stored is the encoding's own name, IBM437, not the menu's label.
            QCOMPARE(profile.readString(Sect::Encodings, ServerEncodings::key("127.0.0.1", server.port())),
                     QByteArray("IBM437"));
        }

        app = start({url});
        QVERIFY(app);
        area = app->mainFrame()->mdiArea();
        QTRY_VERIFY(activeDocument<CGopherTextDoc>(area));
        doc = activeDocument<CGopherTextDoc>(area);
        QTRY_VERIFY(doc->isComplete());
        // Nothing was clicked since this start, so CP437 can only have come from the settings
        // file.
        QCOMPARE(doc->lineText(0), ArtFirstLine);
        QCOMPARE(doc->lineText(2), QStringLiteral("\u255A\u2550\u2550\u255D"));

        // Back to Automatic: the server is forgotten again.
        QVERIFY(clickEncoding(app->mainFrame(), QStringLiteral("&Automatic")));
        QCOMPARE(doc->lineText(0), QStringLiteral("\u00C9\u00CD\u00CD\u00BB"));
    }

    void directoryTitlesFollowTheChoice()
    {
        // A menu of CP437 titles: the rows, Find and the window title read
        // the choice; the item opened from it keeps its bytes.
        FixtureServer server;
        QVERIFY(server.start());
        const QByteArray port = QByteArray::number(server.port());
        // The leading 0 is the item type and not part of the title. The port is written into each
        // row because a menu line names the server of its item.
        server.enqueueScript(Script().expectLine().send("0\xC9\xCD\xBB Art\t/art\t127.0.0.1\t" + port
                                                        + "\r\n0Plain\t/plain\t127.0.0.1\t" + port + "\r\n.\r\n")
                                 .close());
        auto app = start({QStringLiteral("gopher://127.0.0.1:%1/1/").arg(server.port())});
        QVERIFY(app);
        QMdiArea *area = app->mainFrame()->mdiArea();
        QTRY_VERIFY(activeDocument<CGopherDir>(area));
        auto *dir = activeDocument<CGopherDir>(area);
        QTRY_VERIFY(dir->isMenuComplete());
        auto *view = qobject_cast<CGopherDirView *>(qobject_cast<ChildFrameBase *>(area->currentSubWindow())->view());
        QVERIFY(view);
        QListView *list = view->list();
        // The same index is read before and after the choice, so the row's text has to change in
        // place.
        const QModelIndex first = list->model()->index(0, 0);
        QCOMPARE(first.data().toString(), QStringLiteral("\u00C9\u00CD\u00BB Art"));
        const QImage before = list->viewport()->grab().toImage();

        QVERIFY(clickEncoding(app->mainFrame(), QStringLiteral("&CP437 (DOS)")));
        QCOMPARE(first.data().toString(), QStringLiteral("\u2554\u2550\u2557 Art"));
        QVERIFY(list->viewport()->grab().toImage() != before);
        // title() gives the bytes as received, while the model's data gives them decoded. Only the
        // latter may follow the choice.
        QCOMPARE(dir->itemAt(0)->title(), QByteArray("\xC9\xCD\xBB Art"));

        // Byte BB reads as this corner in CP437 but as a closing guillemet in Latin-1, so the
        // search can match only the newly decoded title.
        dir->FindText(QStringLiteral("\u2557"), true, false, false);
        QCOMPARE(dir->currentLine(), 0);
    }
};

QTEST_MAIN(TestEncodingsApp)
#include "tst_encodings_app.moc"
