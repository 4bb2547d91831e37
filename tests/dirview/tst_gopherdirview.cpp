// The directory view: rows growing as a menu arrives, the selection as the
// document's current line, opening lines without stale request suffixes,
// the keys, find, the font and printing.
#include <QtTest>

#include <QListView>
#include <QPrinter>
#include <QScrollBar>

#include "tests/support/pdfcheck.h"
#include "core/commandids.h"
#include "core/itemurl.h"
#include "directory/view/dirlistdelegate.h"
#include "directory/view/dirlistview.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "settings/view/fontslots.h"
#include "tests/support/memoryfigures.h"
#include "tests/support/testservices.h"
#include "toolkit/itemicons.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {

QByteArray menuOf(int lines)
{
    QByteArray menu;
    for (int i = 0; i < lines; ++i)
        menu += "0Line " + QByteArray::number(i) + "\t/l" + QByteArray::number(i) + "\t127.0.0.1\t70\r\n";
    return menu;
}

// One document and its view, with the services they share.
struct Window {
    TestServices services;
    FontSlots fonts{services};
    ItemIcons icons;
    CGopherDir doc{services};
    CGopherDirView view{&doc, DirViewContext{&services, &fonts, &icons, nullptr}};

    void feed(const QByteArray &bytes) { doc.receive(bytes); }
    QPoint rowCentre(int row) const { return view.list()->visualRect(view.list()->model()->index(row, 0)).center(); }
    void doubleClick(int row)
    {
        // A single click a second earlier keeps the double click apart from
        // whatever mouse input came before.
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, rowCentre(row), 1000);
        QTest::mouseDClick(view.list()->viewport(), Qt::LeftButton, {}, rowCentre(row));
    }
};


} // namespace

class TestGopherDirView : public QObject {
    Q_OBJECT
private slots:
    void rowsGrowAtTheEndAsChunksArrive_data();
    void rowsGrowAtTheEndAsChunksArrive();
    void longListTakesRowsAsTheyArrive();
    void millionRowsStayWithinTheirBound();
    void plusLinesAreNeverRows_data();
    void plusLinesAreNeverRows();
    void rowsFollowTheScrollBar();
    void listGeometry_data();
    void listGeometry();
    void openingSendsTheListedRequestEveryTime();
    void fetchItemNeedsASelectedLine();
    void oneClickMakesTheRowCurrent_data();
    void oneClickMakesTheRowCurrent();
    void selectionNeverEmptiesWhileThereAreRows_data();
    void selectionNeverEmptiesWhileThereAreRows();
    void keys_data();
    void keys();
    void findSelectsTheLineAndFindAgainGoesOn();
    void clearEmptiesTheListAndTheNextMenuStartsAtRowZero();
    void fontChangeKeepsTheSelectionAndResizesRows();
    void rowLayout_data();
    void rowLayout();
    void wideTitleGetsAHorizontalScrollBar();
    void printsEveryTitleOnTheRightPages();
};

void TestGopherDirView::rowsGrowAtTheEndAsChunksArrive_data()
{
    QTest::addColumn<int>("chunkSize");
    QTest::newRow("one byte at a time") << 1;
    QTest::newRow("lines cut across chunks") << 23;
    QTest::newRow("the whole menu at once") << 100000;
}

void TestGopherDirView::rowsGrowAtTheEndAsChunksArrive()
{
    QFETCH(int, chunkSize);
    Window w;
    QSignalSpy resets(w.view.list()->model(), &QAbstractItemModel::modelReset);
    const QByteArray menu = menuOf(40) + ".\r\n";
    for (qsizetype pos = 0; pos < menu.size(); pos += chunkSize) {
        w.feed(menu.mid(pos, chunkSize));
        QCOMPARE(w.view.rowCount(), int(w.doc.itemCount()));
        // Row 0 is selected once it exists and stays selected.
        QCOMPARE(w.view.selectedRow(), w.doc.itemCount() > 0 ? 0 : -1);
        QCOMPARE(w.doc.currentLine(), w.doc.itemCount() > 0 ? 0 : -1);
        QCOMPARE(w.view.isComplete(), w.doc.isMenuComplete());
    }
    QCOMPARE(w.view.rowCount(), 40);
    QVERIFY(w.view.isComplete());
    QCOMPARE(resets.count(), 0);
    QCOMPARE(w.view.list()->model()->index(39, 0).data().toString(), QStringLiteral("Line 39"));
}

namespace {
using memoryfigures::kBoundsHold;

using memoryfigures::residentMb;
}

void TestGopherDirView::longListTakesRowsAsTheyArrive()
{
    // Rows cost nothing to add at the end, however long the list is: each
    // line is a row as soon as it has arrived.
    Window w;
    w.view.resize(300, 200);
    w.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.view));
    w.feed(menuOf(200000));
    QCOMPARE(w.view.rowCount(), 200000);
    QCOMPARE(w.view.selectedRow(), 0);
    for (int i = 0; i < 5; ++i) {
        w.feed("0More\t/m\t127.0.0.1\t70\r\n");
        QCOMPARE(w.view.rowCount(), 200001 + i);
    }
    w.feed("0Needle\t/n\t127.0.0.1\t70\r\n");
    w.doc.FindText(QStringLiteral("Needle"), true, false, false);
    QCOMPARE(w.view.selectedRow(), 200005);
    QCOMPARE(w.doc.currentLine(), 200005);
    QVERIFY(w.view.list()->viewport()->rect().intersects(
        w.view.list()->visualRect(w.view.list()->model()->index(200005, 0))));
    w.feed("0Last\t/z\t127.0.0.1\t70\r\n.\r\n");
    QCOMPARE(w.view.rowCount(), 200007);
    QVERIFY(w.view.isComplete());
}

void TestGopherDirView::millionRowsStayWithinTheirBound()
{
    Window w;
    w.view.resize(400, 300);
    w.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.view));
    const double before = residentMb();
    // More than a directory keeps, as a server sends it.
    qsizetype sent = 0;
    bool ended = false;
    for (int block = 0; !ended; ++block) {
        QByteArray chunk;
        for (int i = 0; i < 2000; ++i)
            chunk += "0Entry " + QByteArray::number(block * 2000 + i) + " of a long menu\t/e\t127.0.0.1\t70\r\n";
        sent += chunk.size();
        ended = w.doc.receive(chunk);
        QCoreApplication::processEvents();
    }
    QVERIFY(w.doc.isCutAtLimit());
    QCOMPARE(w.view.rowCount(), int(CGopherDir::MaxItems));
    QVERIFY(w.view.isComplete());
    QTest::keyClick(w.view.list(), Qt::Key_End);
    w.view.list()->viewport()->repaint();
    QCOMPARE(w.doc.GetItem().title(), QByteArray("Entry 999999 of a long menu"));
    const double growth = residentMb() - before;
    qInfo("%.1f MB received, the window grew by %.1f MB", double(sent) / (1 << 20), growth);
    // The items take about the bytes they came in; the rows take nothing
    // each (a list that kept a position or an index per row, or a store
    // with a few bytes more per item, would not fit).
    if (kBoundsHold)
        QVERIFY2(growth < 1.25 * double(sent) / (1 << 20), qPrintable(QString::number(growth)));
}

void TestGopherDirView::plusLinesAreNeverRows_data()
{
    // The types of a Gopher+ menu's items, in order: '+' items are listed
    // in the document and never shown.
    QTest::addColumn<QByteArray>("types");
    QTest::newRow("none") << QByteArray("0000");
    QTest::newRow("first") << QByteArray("+000");
    QTest::newRow("last") << QByteArray("000+");
    QTest::newRow("runs in the middle") << QByteArray("0++0+++00+0");
    QTest::newRow("every other") << QByteArray("+0+0+0+0+0");
    QTest::newRow("only one shown") << QByteArray("+++0+++");
}

void TestGopherDirView::plusLinesAreNeverRows()
{
    QFETCH(QByteArray, types);
    Window w;
    w.view.resize(300, 400);
    w.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.view));
    QByteArray menu;
    QList<qsizetype> shown;   // the document's index of each row
    for (qsizetype i = 0; i < types.size(); ++i) {
        menu += "+INFO: " + types.mid(i, 1) + "Item " + QByteArray::number(i) + "\t/" + QByteArray::number(i)
                + "\th\t70\t+\r\n";
        if (types[i] != '+')
            shown.append(i);
    }
    // Line by line, so rows come in several batches.
    for (const QByteArray &line : (menu + ".\r\n").split('\n'))
        w.feed(line + '\n');
    QVERIFY(w.view.isComplete());
    QCOMPARE(w.doc.itemCount(), types.size());
    QCOMPARE(w.view.rowCount(), shown.size());
    for (int row = 0; row < shown.size(); ++row) {
        QCOMPARE(w.view.list()->model()->index(row, 0).data().toString(),
                 QStringLiteral("Item %1").arg(shown[row]));
    }
    // A click on a row makes its item the document's current line.
    for (const int row : {int(shown.size()) - 1, 0}) {
        QTest::mouseClick(w.view.list()->viewport(), Qt::LeftButton, {}, w.rowCentre(row));
        QCOMPARE(w.view.selectedRow(), row);
        QCOMPARE(w.doc.currentLine(), shown[row]);
    }
    // A find lands on the row of the item it found.
    w.doc.FindText(QString::number(shown.last()), true, false, false);
    QCOMPARE(w.view.selectedRow(), int(shown.size()) - 1);
    QVERIFY(w.services.prompts.isEmpty());
}

void TestGopherDirView::rowsFollowTheScrollBar()
{
    Window w;
    w.feed(menuOf(500) + ".\r\n");
    w.view.resize(300, 10 * w.view.rowHeight() + w.view.rowHeight() / 2);
    w.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.view));
    QListView *list = w.view.list();
    QScrollBar *bar = list->verticalScrollBar();
    const auto inSight = [&](int row) {
        return list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0)));
    };
    QCOMPARE(bar->value(), 0);
    QVERIFY(bar->maximum() > 0);
    QVERIFY(inSight(0));
    QVERIFY(!inSight(200));

    // End: the last row in sight, at the bottom, the bar at its end.
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(w.view.selectedRow(), 499);
    QVERIFY(inSight(499));
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(!list->indexAt(QPoint(5, list->visualRect(list->model()->index(499, 0)).bottom() + 2)).isValid());

    // Dragged to the middle, the rows under the mouse are the rows shown.
    bar->setValue(250);
    QCOMPARE(list->indexAt(QPoint(5, 1)).row(), 250);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, w.rowCentre(253));
    QCOMPARE(w.view.selectedRow(), 253);
    QCOMPARE(w.doc.currentLine(), 253);
    QCOMPARE(list->model()->index(253, 0).data().toString(), QStringLiteral("Line 253"));
    // Moving up from the top row scrolls by one row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, w.rowCentre(250));
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(w.view.selectedRow(), 249);
    QCOMPARE(bar->value(), 249);
    QVERIFY(inSight(249));
    // The wheel turns the rows under the mouse too.
    const QPoint at(5, 5);
    QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    QVERIFY(bar->value() > 249);
    QCOMPARE(list->indexAt(at).row(), bar->value());
}

void TestGopherDirView::listGeometry_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("hint");
    QTest::addColumn<int>("newTop");
    // Ten rows to a page.
    const int visible = QAbstractItemView::EnsureVisible, atTop = QAbstractItemView::PositionAtTop,
              atBottom = QAbstractItemView::PositionAtBottom, atCentre = QAbstractItemView::PositionAtCenter;
    QTest::newRow("in sight stays") << 100 << 20 << 25 << visible << 20;
    QTest::newRow("above comes to the top") << 100 << 20 << 5 << visible << 5;
    QTest::newRow("below comes to the bottom") << 100 << 20 << 40 << visible << 31;
    QTest::newRow("the last row") << 100 << 0 << 99 << visible << 90;
    QTest::newRow("at the top, near the end") << 100 << 0 << 95 << atTop << 90;
    QTest::newRow("at the bottom, near the start") << 100 << 50 << 3 << atBottom << 0;
    QTest::newRow("centred") << 100 << 0 << 50 << atCentre << 46;
    QTest::newRow("fewer rows than a page") << 4 << 0 << 3 << atTop << 0;
}

void TestGopherDirView::listGeometry()
{
    QFETCH(int, rows);
    QFETCH(int, top);
    QFETCH(int, row);
    QFETCH(int, hint);
    QFETCH(int, newTop);
    DirListGeometry g;
    g.rows = rows;
    g.rowHeight = 18;
    g.viewportWidth = 200;
    g.viewportHeight = 10 * 18 + 9;
    QCOMPARE(g.pageRows(), 10);
    QCOMPARE(g.topRowFor(top, row, QAbstractItemView::ScrollHint(hint)), newTop);
    // The row under a point of the viewport, and none past the last row.
    QCOMPARE(g.rowAt(newTop, 0), newTop);
    QCOMPARE(g.rowAt(newTop, 18 * 2 + 17), newTop + 2 < rows ? newTop + 2 : -1);
    QCOMPARE(g.rowAt(newTop, -1), -1);
    QCOMPARE(g.rowAt(rows - 1, 18), -1);
}

void TestGopherDirView::openingSendsTheListedRequestEveryTime()
{
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().send("1Plus dir\t/d\t127.0.0.1\t70\t+\r\n"
                                                        "0Plain text\t/t\t127.0.0.1\t70\r\n.\r\n"));
    QVERIFY(server.start());
    Window w;
    // Open-item adds the Gopher+ suffix to the item it is given, as the
    // real one does; a view that handed over its listed item, or reused
    // the request, would send the suffix twice on the next opening.
    QList<QByteArray> parents;
    w.services.opener = [&parents](CBookmark &item, int, int, const UploadRecord &) -> CTarnwickDoc * {
        parents.append(item.parentUrl());
        item.setSelector(item.request().chopped(2) + (item.type() == '1' ? "\t$\r\n" : "\t+\r\n"));
        return nullptr;
    };
    QVERIFY(w.doc.OpenItem(CBookmark('1', "Menu", "/", "127.0.0.1", server.port())));
    QTRY_VERIFY(w.view.isComplete());
    QCOMPARE(w.view.rowCount(), 2);
    w.view.resize(300, 200);
    w.view.show();

    w.doubleClick(0);
    QTest::keyClick(w.view.list(), Qt::Key_Return);
    QVERIFY(w.view.onCommand(Cmd::FetchItem));
    w.doubleClick(0);
    QTest::keyClick(w.view.list(), Qt::Key_Down);
    QVERIFY(w.view.onCommand(Cmd::FetchItem));
    QTest::keyClick(w.view.list(), Qt::Key_Enter, Qt::KeypadModifier);

    const QList<QByteArray> expected = {"/d\r\n", "/d\r\n", "/d\r\n", "/d\r\n", "/t\r\n", "/t\r\n"};
    QList<QByteArray> sent;
    for (const auto &call : w.services.openCalls) {
        sent.append(call.selector);
        QCOMPARE(call.kind, int(OpenKind::Plain));
    }
    QCOMPARE(sent, expected);
    QCOMPARE(parents, QList<QByteArray>(expected.size(), w.doc.url()));
    QVERIFY(!w.doc.url().isEmpty());
    QCOMPARE(w.doc.itemAt(0)->request(), QByteArray("/d\r\n"));
    QCOMPARE(w.services.openCalls.at(0).url, itemUrl(*w.doc.itemAt(0)));
}

void TestGopherDirView::fetchItemNeedsASelectedLine()
{
    Window w;
    CommandState state;
    QVERIFY(w.view.onUpdateCommand(Cmd::FetchItem, state));
    QVERIFY(!state.enabled);
    // Nothing to print yet either: the document says so, not the print base.
    QVERIFY(w.view.onUpdateCommand(Cmd::FilePrint, state));
    QVERIFY(!state.enabled);
    QVERIFY(w.view.onCommand(Cmd::FetchItem));
    QVERIFY(w.services.openCalls.isEmpty());

    w.feed(menuOf(1));
    QVERIFY(w.view.onUpdateCommand(Cmd::FetchItem, state));
    QVERIFY(state.enabled);
    QVERIFY(w.view.onUpdateCommand(Cmd::FilePrint, state));
    QVERIFY(state.enabled);
}

namespace {
// What a command or key acted on: the selector it opened or the URL it
// handed to a dialog or the bookmarks.
enum class Act { Enter, FetchItem, FetchItemAs, AddBookmark };

QByteArray actOn(Window &w, Act act)
{
    switch (act) {
    case Act::Enter:
        QTest::keyClick(w.view.list(), Qt::Key_Return);
        return w.services.openCalls.isEmpty() ? QByteArray() : w.services.openCalls.last().selector;
    case Act::FetchItem:
        w.view.onCommand(Cmd::FetchItem);
        return w.services.openCalls.isEmpty() ? QByteArray() : w.services.openCalls.last().selector;
    case Act::FetchItemAs:
        w.doc.onCommand(Cmd::FetchItemAs);
        return w.services.fetchDialogs.value(w.services.fetchDialogs.size() - 1);
    case Act::AddBookmark:
        w.doc.onCommand(Cmd::AddBookmark);
        return w.services.bookmarksAdded.value(w.services.bookmarksAdded.size() - 1);
    }
    return {};
}

QByteArray expectedFor(Window &w, Act act, int row)
{
    const CBookmark item = *w.doc.itemAt(row);
    return (act == Act::Enter || act == Act::FetchItem) ? item.request() : itemUrl(item);
}

void showMenu(Window &w, int lines)
{
    w.feed(menuOf(lines) + ".\r\n");
    w.view.resize(300, 400);
    w.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.view));
}

const QString kInvalidSelection = QStringLiteral("Directory has invalid selection");
} // namespace

Q_DECLARE_METATYPE(Act)

void TestGopherDirView::oneClickMakesTheRowCurrent_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<Act>("act");
    for (const char *how : {"mouse click", "list's current index", "selection model only"}) {
        QTest::addRow("%s, then Enter", how) << QString::fromLatin1(how) << Act::Enter;
        QTest::addRow("%s, then Fetch Item", how) << QString::fromLatin1(how) << Act::FetchItem;
        QTest::addRow("%s, then Fetch Item As", how) << QString::fromLatin1(how) << Act::FetchItemAs;
        QTest::addRow("%s, then Add Bookmark", how) << QString::fromLatin1(how) << Act::AddBookmark;
    }
}

void TestGopherDirView::oneClickMakesTheRowCurrent()
{
    QFETCH(QString, how);
    QFETCH(Act, act);
    Window w;
    showMenu(w, 10);
    QTest::keyClick(w.view.list(), Qt::Key_Down);
    QCOMPARE(w.doc.currentLine(), 1);
    w.services.statusTexts.clear();

    const QModelIndex target = w.view.list()->model()->index(5, 0);
    if (how == QLatin1String("mouse click"))
        QTest::mouseClick(w.view.list()->viewport(), Qt::LeftButton, {}, w.rowCentre(5));
    else if (how == QLatin1String("list's current index"))
        w.view.list()->setCurrentIndex(target);
    else
        w.view.list()->selectionModel()->select(target, QItemSelectionModel::ClearAndSelect);

    QCOMPARE(w.view.selectedRow(), 5);
    QCOMPARE(w.view.list()->currentIndex().row(), 5);
    QCOMPARE(w.doc.currentLine(), 5);
    QVERIFY(!w.services.statusFor(&w.doc).contains(kInvalidSelection));
    QCOMPARE(actOn(w, act), expectedFor(w, act, 5));
}

void TestGopherDirView::selectionNeverEmptiesWhileThereAreRows_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");   // the row selected afterwards
    // Row 2 is selected first; five rows leave blank space under them.
    QTest::newRow("click under the last row") << "blank click" << 4;
    QTest::newRow("right click under the last row") << "blank right click" << 4;
    QTest::newRow("double click under the last row") << "blank double click" << 4;
    QTest::newRow("click right of a short title") << "right of row 3" << 3;
    QTest::newRow("Ctrl+click on the selected row") << "ctrl click" << 2;
    QTest::newRow("Ctrl+Space on the selected row") << "ctrl space" << 2;
    QTest::newRow("selection cleared by code") << "clear" << 2;
}

void TestGopherDirView::selectionNeverEmptiesWhileThereAreRows()
{
    QFETCH(QString, how);
    QFETCH(int, expected);
    Window w;
    showMenu(w, 5);
    QTest::keyClick(w.view.list(), Qt::Key_Down);
    QTest::keyClick(w.view.list(), Qt::Key_Down);
    QCOMPARE(w.doc.currentLine(), 2);
    w.services.statusTexts.clear();

    QWidget *viewport = w.view.list()->viewport();
    const QPoint blank(w.rowCentre(4).x(), viewport->height() - 5);
    QVERIFY(!w.view.list()->indexAt(blank).isValid());
    if (how == QLatin1String("blank click")) {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, blank, 1000);
    } else if (how == QLatin1String("blank right click")) {
        QTest::mouseClick(viewport, Qt::RightButton, {}, blank, 1000);
    } else if (how == QLatin1String("blank double click")) {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, blank, 1000);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, blank);
    } else if (how == QLatin1String("right of row 3")) {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() - 3, w.rowCentre(3).y()), 1000);
    } else if (how == QLatin1String("ctrl click")) {
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, w.rowCentre(2), 1000);
    } else if (how == QLatin1String("ctrl space")) {
        QTest::keyClick(w.view.list(), Qt::Key_Space, Qt::ControlModifier);
    } else {
        w.view.list()->selectionModel()->clearSelection();
    }

    QCOMPARE(w.view.selectedRow(), expected);
    QCOMPARE(w.view.list()->currentIndex().row(), expected);
    QCOMPARE(w.doc.currentLine(), expected);
    QVERIFY(!w.services.statusFor(&w.doc).contains(kInvalidSelection));
    QCOMPARE(actOn(w, Act::Enter), expectedFor(w, Act::Enter, expected));
    CommandState state;
    QVERIFY(w.view.onUpdateCommand(Cmd::FetchItem, state));
    QVERIFY(state.enabled);
}

void TestGopherDirView::keys_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    // 30 rows, 10 to a page.
    QTest::newRow("Down") << 4 << int(Qt::Key_Down) << 5;
    QTest::newRow("Down on the last row stays") << 29 << int(Qt::Key_Down) << 29;
    QTest::newRow("Up") << 4 << int(Qt::Key_Up) << 3;
    QTest::newRow("Up on the first row stays") << 0 << int(Qt::Key_Up) << 0;
    QTest::newRow("Page Down moves a page") << 4 << int(Qt::Key_PageDown) << 14;
    QTest::newRow("Page Down near the end stops on the last row") << 25 << int(Qt::Key_PageDown) << 29;
    QTest::newRow("Page Up moves a page") << 24 << int(Qt::Key_PageUp) << 14;
    QTest::newRow("Page Up near the start stops on row 0") << 6 << int(Qt::Key_PageUp) << 0;
    QTest::newRow("Home") << 17 << int(Qt::Key_Home) << 0;
    QTest::newRow("End") << 3 << int(Qt::Key_End) << 29;
}

void TestGopherDirView::keys()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    Window w;
    w.feed(menuOf(30));
    w.view.resize(300, 10 * w.view.rowHeight() + w.view.rowHeight() / 2);
    QCOMPARE(w.view.rowsPerPage(), 10);
    QTest::keyClick(w.view.list(), Qt::Key_Home);
    for (int i = 0; i < from; ++i)
        QTest::keyClick(w.view.list(), Qt::Key_Down);
    QCOMPARE(w.view.selectedRow(), from);

    QTest::keyClick(w.view.list(), Qt::Key(key));
    QCOMPARE(w.view.selectedRow(), to);
    QCOMPARE(w.doc.currentLine(), to);
    QCOMPARE(w.doc.currentIndex(), to);
}

void TestGopherDirView::findSelectsTheLineAndFindAgainGoesOn()
{
    Window w;
    w.feed("0alpha\t/a\th\t70\r\n0beta\t/b\th\t70\r\n0third gamma\t/c\th\t70\r\n"
           "0delta\t/d\th\t70\r\n0fifth gamma\t/e\th\t70\r\n.\r\n");
    QCOMPARE(w.view.selectedRow(), 0);
    w.doc.FindText(QStringLiteral("gamma"), true, false, false);
    QCOMPARE(w.view.selectedRow(), 2);
    // The view follows the find; it must not pull Find Again back onto the
    // line just found.
    QCOMPARE(w.doc.currentIndex(), 3);
    w.doc.FindText(QStringLiteral("gamma"), true, false, false);
    QCOMPARE(w.view.selectedRow(), 4);
    QCOMPARE(w.doc.currentLine(), 4);
    QVERIFY(w.services.prompts.isEmpty());

    QTest::keyClick(w.view.list(), Qt::Key_Return);
    QCOMPARE(w.services.openCalls.size(), 1);
    QCOMPARE(w.services.openCalls.at(0).selector, QByteArray("/e\r\n"));
}

void TestGopherDirView::clearEmptiesTheListAndTheNextMenuStartsAtRowZero()
{
    // A reload: the second reply is held open after three lines.
    FixtureServer server;
    server.enqueueScript(Script().expectLine().send(menuOf(5) + ".\r\n").close());
    server.enqueueScript(Script().expectLine().send(menuOf(3)).delay(1000).close());
    QVERIFY(server.start());
    Window w;
    QVERIFY(w.doc.OpenItem(CBookmark('1', "Menu", "/", "127.0.0.1", server.port())));
    QTRY_VERIFY(w.view.isComplete());
    QTest::keyClick(w.view.list(), Qt::Key_End);
    QCOMPARE(w.view.selectedRow(), 4);

    QVERIFY(w.doc.onCommand(Cmd::Reload));
    QCOMPARE(w.view.rowCount(), 0);
    QCOMPARE(w.view.selectedRow(), -1);
    QVERIFY(!w.view.isComplete());
    CommandState state;
    w.view.onUpdateCommand(Cmd::FetchItem, state);
    QVERIFY(!state.enabled);

    QTRY_COMPARE(w.view.rowCount(), 3);
    QCOMPARE(w.view.selectedRow(), 0);
    QCOMPARE(w.doc.currentLine(), 0);
}

void TestGopherDirView::fontChangeKeepsTheSelectionAndResizesRows()
{
    Window w;
    w.feed(menuOf(20));
    w.view.resize(300, 200);
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(w.view.list(), Qt::Key_Down);
    const int before = w.view.rowHeight();

    FontDescription big = FontSlots::defaults(FontKind::Directory);
    big.height = -40;
    w.fonts.setFont(FontKind::Directory, big);
    // The notice is posted: nothing changes until it is delivered.
    QCOMPARE(w.view.rowHeight(), before);
    QCoreApplication::sendPostedEvents(&w.view, FontChanged::EventType);

    const QFontMetrics metrics(w.fonts.font(FontKind::Directory));
    QCOMPARE(w.view.rowHeight(), metrics.height() + qMax(0, metrics.leading()));
    QVERIFY(w.view.rowHeight() > before);
    QCOMPARE(w.view.list()->visualRect(w.view.list()->model()->index(3, 0)).height(), w.view.rowHeight());
    QCOMPARE(w.view.selectedRow(), 7);
    QCOMPARE(w.doc.currentLine(), 7);
}

void TestGopherDirView::rowLayout_data()
{
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<int>("ascent");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("iconY");
    QTest::addColumn<int>("textTop");
    QTest::newRow("small font: text at the bottom of the icon's row") << 12 << 9 << 16 << 0 << 4;
    QTest::newRow("line as high as the icon") << 16 << 12 << 16 << 0 << 0;
    QTest::newRow("icon higher than the ascent: at the line's bottom") << 20 << 15 << 20 << 4 << 0;
    QTest::newRow("ascent higher than the icon: icon on the baseline") << 30 << 24 << 30 << 8 << 0;
}

void TestGopherDirView::rowLayout()
{
    QFETCH(int, lineHeight);
    QFETCH(int, ascent);
    QFETCH(int, rowHeight);
    QFETCH(int, iconY);
    QFETCH(int, textTop);
    const DirRowLayout layout(lineHeight, ascent, 16, 16);
    QCOMPARE(layout.rowHeight, rowHeight);
    QCOMPARE(layout.iconY, iconY);
    QCOMPARE(layout.textTop, textTop);
    QCOMPARE(layout.textX, 25);
}

void TestGopherDirView::wideTitleGetsAHorizontalScrollBar()
{
    Window w;
    w.feed("0short\t/s\th\t70\r\n");
    w.view.resize(200, 150);
    w.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.view));
    QTest::qWait(50);
    QCOMPARE(w.view.list()->horizontalScrollBar()->maximum(), 0);

    w.feed("0" + QByteArray(120, 'W') + "\t/w\th\t70\r\n");
    QTRY_VERIFY(w.view.list()->horizontalScrollBar()->maximum() > 0);
    const QFontMetrics metrics(w.fonts.font(FontKind::Directory));
    const int needed = 25 + metrics.horizontalAdvance(QString(120, QLatin1Char('W')));
    QCOMPARE(w.view.list()->horizontalScrollBar()->maximum() + w.view.list()->viewport()->width(), needed);
}

void TestGopherDirView::printsEveryTitleOnTheRightPages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().send(menuOf(200) + ".\r\n"));
    QVERIFY(server.start());
    Window w;
    QVERIFY(w.doc.OpenItem(CBookmark('1', "Two hundred lines", "/", "127.0.0.1", server.port())));
    QTRY_VERIFY(w.view.isComplete());
    QCOMPARE(w.view.GetPrintLineCount(), 200);

    const QString file = w.services.tempDir() + QStringLiteral("/dir.pdf");
    QPrinter printer(QPrinter::HighResolution);
    setUpLetterPdf(printer, file);
    QVERIFY(w.view.print(printer));
    QVERIFY(w.services.prompts.isEmpty());

    const CPagination pages(w.view.printLayout(), 200, {});
    QVERIFY(pages.pageCount() > 2);
    QCOMPARE(pdfPageCount(file), pages.pageCount());

    const QStringList text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}))
                                 .split(QChar(12), Qt::SkipEmptyParts);
    QCOMPARE(text.size(), pages.pageCount());
    for (int page = 1; page <= pages.pageCount(); ++page) {
        QStringList lines = text.at(page - 1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.takeFirst().trimmed(), QStringLiteral("Two hundred lines"));
        QCOMPARE(lines.takeLast().trimmed(), QStringLiteral("Page %1").arg(page));
        const auto placed = pages.linesOn(page);
        QCOMPARE(lines.size(), placed.size());
        QCOMPARE(lines.first().trimmed(), QStringLiteral("Line %1").arg(placed.first().line));
        QCOMPARE(lines.last().trimmed(), QStringLiteral("Line %1").arg(placed.last().line));
    }
}

QTEST_MAIN(TestGopherDirView)
#include "tst_gopherdirview.moc"
