// The text window's arithmetic without a widget: the scroll steps from any
// position, which bars are needed and when a new chunk needs a repaint, the
// word a double click marks, and the columns of each line a range takes.
#include <QtTest>

#include "documents/model/textlinestore.h"
#include "documents/model/textrange.h"
#include "documents/model/textscroller.h"
#include "documents/model/textwords.h"

using Bar = TextScroller::Bar;

namespace {

// One step: bar, code and (for the thumb codes) position.
struct Step {
    Bar bar = Bar::Vertical;
    int code = 0;
    int position = 0;
};
Step v(int code, int position = 0) { return {Bar::Vertical, code, position}; }
Step h(int code, int position = 0) { return {Bar::Horizontal, code, position}; }

// A text of `lines` lines up to `longest` long, `visible` lines and `columns`
// columns in view, laid out as the view lays it out.
TextScroller laidOut(int lines, int visible, int longest = 10, int columns = 80)
{
    TextScroller scroller;
    scroller.setView(visible, columns);
    scroller.setContent(lines, longest);
    scroller.updateBars();
    scroller.recompute();
    return scroller;
}

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(TextPosition)
Q_DECLARE_METATYPE(ColumnSpan)
Q_DECLARE_METATYPE(std::optional<ColumnSpan>)

class TestTextModel : public QObject {
    Q_OBJECT
private slots:
    void scrollSteps_data();
    void scrollSteps();
    void barsFollowTheText_data();
    void barsFollowTheText();
    void newLinesBelowTheWindowNeedNoRepaint();
    void wordAt_data();
    void wordAt();
    void rangeColumns_data();
    void rangeColumns();
    void selectionKeepsItsEndsInOrder();
    void lineStoreKeepsEveryLineAcrossItsBlocks();
};

void TestTextModel::scrollSteps_data()
{
    using S = TextScroller;
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("thumb");
    QTest::addColumn<int>("offset");
    // 100 lines, 20 in view: the last page starts at 80, where the thumb stands at 100.
    QTest::newRow("bottom") << QList<Step>{v(S::Bottom)} << 80 << 100 << 0;
    QTest::newRow("line up from the bottom") << QList<Step>{v(S::Bottom), v(S::LineUp)} << 79 << 79 << 0;
    QTest::newRow("two lines up from the bottom")
        << QList<Step>{v(S::Bottom), v(S::LineUp), v(S::LineUp)} << 78 << 78 << 0;
    QTest::newRow("page up from the bottom") << QList<Step>{v(S::Bottom), v(S::PageUp)} << 62 << 62 << 0;
    QTest::newRow("page up twice from the bottom")
        << QList<Step>{v(S::Bottom), v(S::PageUp), v(S::PageUp)} << 43 << 43 << 0;
    QTest::newRow("line down") << QList<Step>{v(S::LineDown)} << 1 << 1 << 0;
    QTest::newRow("line down onto the last page goes to the end")
        << QList<Step>{v(S::ThumbTrack, 79), v(S::LineDown)} << 80 << 100 << 0;
    QTest::newRow("page down") << QList<Step>{v(S::PageDown)} << 19 << 19 << 0;
    QTest::newRow("page down onto the last page goes to the end")
        << QList<Step>{v(S::ThumbTrack, 70), v(S::PageDown)} << 80 << 100 << 0;
    QTest::newRow("line down at the bottom stays") << QList<Step>{v(S::Bottom), v(S::LineDown)} << 80 << 100 << 0;
    QTest::newRow("line up at the top stays") << QList<Step>{v(S::LineUp)} << 0 << 0 << 0;
    QTest::newRow("thumb track") << QList<Step>{v(S::ThumbTrack, 50)} << 50 << 50 << 0;
    QTest::newRow("thumb up from the bottom") << QList<Step>{v(S::Bottom), v(S::ThumbTrack, 40)} << 40 << 40 << 0;
    QTest::newRow("thumb inside the last page is the bottom")
        << QList<Step>{v(S::ThumbPosition, 95)} << 80 << 100 << 0;
    QTest::newRow("thumb beyond the range is clamped") << QList<Step>{v(S::ThumbTrack, -5)} << 0 << 0 << 0;
    QTest::newRow("top from the bottom") << QList<Step>{v(S::Bottom), v(S::Top)} << 0 << 0 << 0;
    QTest::newRow("unknown code does nothing") << QList<Step>{v(S::Bottom), v(8)} << 80 << 100 << 0;
    // The longest line is 200 columns, 80 in view.
    QTest::newRow("column right") << QList<Step>{h(S::LineDown)} << 0 << 0 << 1;
    QTest::newRow("column left at the start stays") << QList<Step>{h(S::LineUp)} << 0 << 0 << 0;
    QTest::newRow("half a window right") << QList<Step>{h(S::PageDown)} << 0 << 0 << 40;
    QTest::newRow("half a window left") << QList<Step>{h(S::PageDown), h(S::PageDown), h(S::PageUp)} << 0 << 0 << 40;
    QTest::newRow("right end keeps half a window") << QList<Step>{h(S::Bottom)} << 0 << 0 << 160;
    QTest::newRow("left end") << QList<Step>{h(S::Bottom), h(S::Top)} << 0 << 0 << 0;
    QTest::newRow("sideways leaves the lines") << QList<Step>{v(S::Bottom), h(S::LineDown)} << 80 << 100 << 1;
}

void TestTextModel::scrollSteps()
{
    QFETCH(QList<Step>, steps);
    QFETCH(int, top);
    QFETCH(int, thumb);
    QFETCH(int, offset);
    TextScroller scroller = laidOut(100, 20, 200, 80);
    for (const Step &step : steps)
        scroller.scroll(step.bar, step.code, step.position);
    QCOMPARE(scroller.topLine(), top);
    QCOMPARE(scroller.verticalPosition(), thumb);
    QCOMPARE(scroller.horizontalOffset(), offset);
    QCOMPARE(scroller.atBottom(), top == 80);
    QCOMPARE(scroller.rows(), 20);
}

void TestTextModel::barsFollowTheText_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("longest");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("rows");
    // 20 lines and 80 columns in view.
    QTest::newRow("short text, no bars") << 5 << 40 << false << false << 5;
    QTest::newRow("a window full shows the bar") << 20 << 40 << true << false << 20;
    QTest::newRow("long text") << 1000 << 40 << true << false << 20;
    QTest::newRow("a line as wide as the window") << 5 << 80 << false << true << 5;
    QTest::newRow("empty text") << 0 << 0 << false << false << 0;
}

void TestTextModel::barsFollowTheText()
{
    QFETCH(int, lines);
    QFETCH(int, longest);
    QFETCH(bool, vertical);
    QFETCH(bool, horizontal);
    QFETCH(int, rows);
    TextScroller scroller = laidOut(lines, 20, longest, 80);
    QCOMPARE(scroller.verticalBarShown(), vertical);
    QCOMPARE(scroller.horizontalBarShown(), horizontal);
    QCOMPARE(scroller.rows(), rows);
    QCOMPARE(scroller.verticalMaximum(), lines);
    QCOMPARE(scroller.horizontalMaximum(), longest);

    // A bar that goes takes its offset with it.
    scroller.scroll(Bar::Horizontal, TextScroller::PageDown);
    scroller.setContent(lines, 10);
    scroller.updateBars();
    QCOMPARE(scroller.horizontalOffset(), 0);
}

void TestTextModel::newLinesBelowTheWindowNeedNoRepaint()
{
    TextScroller scroller = laidOut(5, 20);
    // Lines that land in the window change what is drawn ...
    scroller.setContent(25, 10);
    scroller.updateBars();
    QVERIFY(scroller.recompute());
    QCOMPARE(scroller.bottomLine(), 20);
    // ... lines below it do not.
    scroller.setContent(5000, 10);
    scroller.updateBars();
    QVERIFY(!scroller.recompute());
    QCOMPARE(scroller.verticalPosition(), 0);
    // At the bottom, the thumb stays at the end as the range grows.
    scroller.scroll(Bar::Vertical, TextScroller::Bottom);
    QCOMPARE(scroller.topLine(), 4980);
    scroller.setContent(6000, 10);
    scroller.updateBars();
    QCOMPARE(scroller.verticalPosition(), 6000);
    QVERIFY(!scroller.recompute());
    QCOMPARE(scroller.topLine(), 4980);
    // A cleared text (a reload) starts again from the top.
    scroller.setContent(0, 0);
    scroller.updateBars();
    QVERIFY(scroller.recompute());
    QCOMPARE(scroller.topLine(), 0);
    QCOMPARE(scroller.bottomLine(), 0);
}

void TestTextModel::wordAt_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<std::optional<ColumnSpan>>("word");
    using W = std::optional<ColumnSpan>;
    QTest::newRow("inside brackets") << QStringLiteral("see (abc.def) now") << 6 << W(ColumnSpan{5, 12});
    QTest::newRow("on the first letter") << QStringLiteral("see (abc.def) now") << 0 << W(ColumnSpan{0, 3});
    QTest::newRow("on a bracket: the word after it") << QStringLiteral("see (abc.def) now") << 4
                                                    << W(ColumnSpan{5, 12});
    QTest::newRow("on a blank: the next word") << QStringLiteral("one  two") << 3 << W(ColumnSpan{5, 8});
    QTest::newRow("after the last word: that word") << QStringLiteral("last word   ") << 10 << W(ColumnSpan{5, 9});
    QTest::newRow("beyond the line: its last word") << QStringLiteral("last word") << 40 << W(ColumnSpan{5, 9});
    QTest::newRow("punctuation belongs to the word") << QStringLiteral("a,b;c{d}") << 1 << W(ColumnSpan{0, 5});
    QTest::newRow("a tab ends a word") << QStringLiteral("col\tnext") << 1 << W(ColumnSpan{0, 3});
    QTest::newRow("characters above 126 end a word") << QStringLiteral(u"caf\u00e9 x") << 1 << W(ColumnSpan{0, 3});
    QTest::newRow("no word on the line") << QStringLiteral(" ( ) | ") << 2 << W();
    QTest::newRow("empty line") << QString() << 0 << W();
}

void TestTextModel::wordAt()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(std::optional<ColumnSpan>, word);
    QCOMPARE(::wordAt(line, column), word);
}

void TestTextModel::rangeColumns_data()
{
    QTest::addColumn<TextPosition>("first");
    QTest::addColumn<TextPosition>("last");
    QTest::addColumn<int>("line");
    QTest::addColumn<std::optional<ColumnSpan>>("columns");
    using C = std::optional<ColumnSpan>;
    const TextPosition from{3, 2}, to{5, 4};
    QTest::newRow("before the range") << from << to << 1 << C();
    QTest::newRow("first line: from the start column on") << from << to << 2 << C(ColumnSpan{3, -1});
    QTest::newRow("between: the whole line") << from << to << 3 << C(ColumnSpan{0, -1});
    QTest::newRow("last line: before the end column") << from << to << 4 << C(ColumnSpan{0, 5});
    QTest::newRow("after the range") << from << to << 5 << C();
    QTest::newRow("one line: the middle") << from << TextPosition{5, 2} << 2 << C(ColumnSpan{3, 5});
}

void TestTextModel::rangeColumns()
{
    QFETCH(TextPosition, first);
    QFETCH(TextPosition, last);
    QFETCH(int, line);
    QFETCH(std::optional<ColumnSpan>, columns);
    QCOMPARE(::rangeColumns(first, last, line), columns);
}

void TestTextModel::selectionKeepsItsEndsInOrder()
{
    TextSelection selection;
    QCOMPARE(selection.columnsOf(0), std::nullopt);

    // Marking upwards draws in document order while the button is held ...
    selection.begin({5, 8});
    QCOMPARE(selection.mode(), int(SelectionMode::Marking));
    QVERIFY(!selection.moveTo({5, 8}));
    QVERIFY(selection.moveTo({2, 3}));
    QCOMPARE(selection.anchor(), (TextPosition{5, 8}));
    QCOMPARE(selection.columnsOf(3), std::optional(ColumnSpan{2, -1}));
    QCOMPARE(selection.columnsOf(8), std::optional(ColumnSpan{0, 5}));
    // ... and keeps it in that order once marked.
    QVERIFY(selection.finish());
    QCOMPARE(selection.mode(), int(SelectionMode::Marked));
    QCOMPARE(selection.anchor(), (TextPosition{2, 3}));
    QCOMPARE(selection.movingEnd(), (TextPosition{5, 8}));

    // A click that never moved marks nothing.
    selection.begin({4, 1});
    QVERIFY(!selection.finish());
    QCOMPARE(selection.mode(), int(SelectionMode::None));
    QCOMPARE(selection.columnsOf(1), std::nullopt);

    // A range given backwards (a word, a match) is put in order.
    selection.mark({7, 2}, {1, 2});
    QCOMPARE(selection.anchor(), (TextPosition{1, 2}));
    QCOMPARE(selection.columnsOf(2), std::optional(ColumnSpan{1, 7}));
    selection.clear();
    QCOMPARE(selection.columnsOf(2), std::nullopt);
}

void TestTextModel::lineStoreKeepsEveryLineAcrossItsBlocks()
{
    // Empty lines, lines that just fill or just miss a block, one larger
    // than any block, and enough lines to need many blocks.
    QList<QByteArray> lines{QByteArray(), "a", QByteArray(4095, 'b'), QByteArray(4096, 'c'),
                            QByteArray(300000, 'd'), "e"};
    for (int i = 0; i < 20000; ++i)
        lines.append("line " + QByteArray::number(i) + QByteArray(i % 97, 'x'));
    TextLineStore store;
    for (const QByteArray &line : lines)
        store.append(line);
    QCOMPARE(store.count(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(store.at(i), lines[i]);
    QCOMPARE(store.at(lines.size()), QByteArray());
    QCOMPARE(store.at(-1), QByteArray());

    // The last line goes, the room is given back, the rest stays.
    store.removeLast();
    store.trim();
    QCOMPARE(store.count(), lines.size() - 1);
    QCOMPARE(store.at(lines.size() - 2), lines[lines.size() - 2]);
    QCOMPARE(store.at(4), lines[4]);
    store.clear();
    QCOMPARE(store.count(), 0);
    store.append("again");
    QCOMPARE(store.at(0), QByteArray("again"));
}

QTEST_APPLESS_MAIN(TestTextModel)
#include "tst_textmodel.moc"
