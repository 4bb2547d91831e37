// The text view: scrolling by keys, marking by mouse (click, drag both
// ways, auto-scroll outside the text, double click on a word), a search
// match, the font change and printing the text or its marked part.
#include <QtTest>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include "tests/support/pdfcheck.h"
#include "core/commandids.h"
#include "documents/model/gophertextdoc.h"
#include "documents/view/gophertextview.h"
#include "documents/view/textlinemetrics.h"
#include "settings/view/fontslots.h"
#include "tests/support/testservices.h"

namespace {

QByteArray numberedLines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "Line " + QByteArray::number(i) + " of the text\r\n";
    return text;
}

// A document and its view; the view shows exactly `rows` whole lines.
struct Window {
    TestServices services;
    FontSlots fonts{services};
    CGopherTextDoc doc{services};
    CGopherTextView view{&doc, TextViewContext{&services, &fonts, nullptr}};

    explicit Window(const QByteArray &text, int rows = 20, int width = 600)
    {
        view.setFrameShape(QFrame::NoFrame);
        doc.OpenItem(CBookmark('0', "Some text", "/t", "127.0.0.1", 7070));
        doc.receive(text);
        doc.finish();
        const int bar = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        view.resize(width, rows * view.lineHeight() + view.lineHeight() / 2 + bar);
        view.show();
        QCoreApplication::processEvents();
        // The horizontal bar may be absent: keep exactly `rows` lines in view.
        if (!view.horizontalBarShown())
            view.resize(width, rows * view.lineHeight() + view.lineHeight() / 2);
        QCoreApplication::processEvents();
    }
    // The point inside (column, line) of the lines in view.
    QPoint pointOf(int column, int line) const
    {
        const CTextLineMetrics metrics(QFontMetrics(view.font()));
        const QString text = doc.lineText(line);
        return {metrics.extent(text, column) + 1 - view.horizontalOffset() * view.charWidth(),
                (line - view.topLine()) * view.lineHeight() + view.lineHeight() / 2};
    }
    void mouse(QEvent::Type type, Qt::MouseButton button, QPoint point)
    {
        // A move is made with the left button held, as a drag is.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                      : type == QEvent::MouseMove       ? Qt::LeftButton
                                                                        : Qt::MouseButtons(button);
        QMouseEvent event(type, point, view.viewport()->mapToGlobal(point), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }
    void press(QPoint p) { mouse(QEvent::MouseButtonPress, Qt::LeftButton, p); }
    void move(QPoint p) { mouse(QEvent::MouseMove, Qt::NoButton, p); }
    void release(QPoint p) { mouse(QEvent::MouseButtonRelease, Qt::LeftButton, p); }
    void doubleClick(QPoint p) { mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, p); }
    QString lastStatus() { return services.statusFor(&doc).value(services.statusFor(&doc).size() - 1); }
};

// Where a part of the vertical scroll bar is, in the bar's coordinates.
QRect scrollBarPart(QScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// One user action that scrolls a text window.
enum class Scroll { WheelUp, WheelDown, ArrowUp, ArrowDown, TroughAbove, TroughBelow, KeyUp, KeyDown,
                    KeyPageUp, KeyPageDown };

void scrollBy(QAbstractScrollArea &view, Scroll action)
{
    QScrollBar *bar = view.verticalScrollBar();
    const auto click = [bar](QStyle::SubControl part) {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, scrollBarPart(bar, part).center());
    };
    const auto wheel = [&view](int delta) {
        const QPointF at = QPointF(view.viewport()->rect().center());
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.viewport(), &event);
    };
    switch (action) {
    case Scroll::WheelUp: wheel(120); break;
    case Scroll::WheelDown: wheel(-120); break;
    case Scroll::ArrowUp: click(QStyle::SC_ScrollBarSubLine); break;
    case Scroll::ArrowDown: click(QStyle::SC_ScrollBarAddLine); break;
    case Scroll::TroughAbove: click(QStyle::SC_ScrollBarSubPage); break;
    case Scroll::TroughBelow: click(QStyle::SC_ScrollBarAddPage); break;
    case Scroll::KeyUp: QTest::keyClick(&view, Qt::Key_Up); break;
    case Scroll::KeyDown: QTest::keyClick(&view, Qt::Key_Down); break;
    case Scroll::KeyPageUp: QTest::keyClick(&view, Qt::Key_PageUp); break;
    case Scroll::KeyPageDown: QTest::keyClick(&view, Qt::Key_PageDown); break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Scroll)

class TestTextView : public QObject {
    Q_OBJECT
private slots:
    void keysScrollTheLines_data();
    void keysScrollTheLines();
    void scrollsBackFromEitherEnd_data();
    void scrollsBackFromEitherEnd();
    void thumbDraggedFromTheBottomMovesTheText();
    void linesArrivingBelowTheWindowCostNoRepaint();
    void longLineScrollsSideways();
    void hugeLineIsDrawnWhereverItIsScrolled();
    void clickShowsThePosition();
    void millionsOfLinesScrollAndShowTheirPosition();
    void dragUpwardsMarksTheRangeInOrder();
    void dragBelowTheTextScrollsEveryQuarterSecond();
    void rightClickCancelsTheMarking();
    void doubleClickMarksAWord_data();
    void doubleClickMarksAWord();
    void emptyDocumentIgnoresTheMouse();
    void markedColumnsArePaintedHighlighted();
    void searchMatchIsMarkedAndScrolledTo();
    void fontChangeLaysOutAgain();
    void printUpdateFollowsTheMarking();
    void printsTheMarkedPartCutAtItsColumns();
    void printsTwoHundredLinesOnTheRightPages();
};

void TestTextView::keysScrollTheLines_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("thumb");
    QTest::newRow("End shows the last page") << QList<int>{Qt::Key_End} << 80 << 100;
    QTest::newRow("Up from the end") << QList<int>{Qt::Key_End, Qt::Key_Up} << 79 << 79;
    QTest::newRow("Down") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 2 << 2;
    QTest::newRow("Page Down moves a page less a line") << QList<int>{Qt::Key_PageDown} << 19 << 19;
    QTest::newRow("Page Down near the end") << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown,
                                                           Qt::Key_PageDown, Qt::Key_PageDown}
                                             << 80 << 100;
    QTest::newRow("Page Up from the end") << QList<int>{Qt::Key_End, Qt::Key_PageUp} << 62 << 62;
    QTest::newRow("Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0 << 0;
    QTest::newRow("Up at the top stays") << QList<int>{Qt::Key_Up} << 0 << 0;
    QTest::newRow("Left without a horizontal bar") << QList<int>{Qt::Key_Right} << 0 << 0;
}

void TestTextView::keysScrollTheLines()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, top);
    QFETCH(int, thumb);
    Window w(numberedLines(100));
    QCOMPARE(w.view.visibleLines(), 20);
    QVERIFY(w.view.verticalBarShown());
    for (int key : keys)
        QTest::keyClick(&w.view, Qt::Key(key));
    QCOMPARE(w.view.topLine(), top);
    QCOMPARE(w.view.verticalPosition(), thumb);
    QCOMPARE(w.view.horizontalOffset(), 0);
}

void TestTextView::scrollsBackFromEitherEnd_data()
{
    QTest::addColumn<int>("start");   // Qt::Key_End or Qt::Key_Home
    QTest::addColumn<Scroll>("action");
    QTest::addColumn<int>("once");    // top line after one action
    QTest::addColumn<int>("twice");   // and after a second one
    // 1,000 lines, 20 in view: the last page starts at 980, the thumb is then at 1000.
    const int wheel = QApplication::wheelScrollLines();
    QTest::newRow("wheel up from the end") << int(Qt::Key_End) << Scroll::WheelUp << 980 - wheel << 980 - 2 * wheel;
    QTest::newRow("up arrow from the end") << int(Qt::Key_End) << Scroll::ArrowUp << 979 << 978;
    QTest::newRow("trough above the thumb from the end") << int(Qt::Key_End) << Scroll::TroughAbove << 962 << 943;
    QTest::newRow("Up key from the end") << int(Qt::Key_End) << Scroll::KeyUp << 979 << 978;
    QTest::newRow("Page Up from the end") << int(Qt::Key_End) << Scroll::KeyPageUp << 962 << 943;
    QTest::newRow("wheel down from the top") << int(Qt::Key_Home) << Scroll::WheelDown << wheel << 2 * wheel;
    QTest::newRow("down arrow from the top") << int(Qt::Key_Home) << Scroll::ArrowDown << 1 << 2;
    QTest::newRow("trough below the thumb from the top") << int(Qt::Key_Home) << Scroll::TroughBelow << 19 << 38;
    QTest::newRow("Down key from the top") << int(Qt::Key_Home) << Scroll::KeyDown << 1 << 2;
    QTest::newRow("Page Down from the top") << int(Qt::Key_Home) << Scroll::KeyPageDown << 19 << 38;
    QTest::newRow("wheel down at the end stays") << int(Qt::Key_End) << Scroll::WheelDown << 980 << 980;
    QTest::newRow("up arrow at the top stays") << int(Qt::Key_Home) << Scroll::ArrowUp << 0 << 0;
}

void TestTextView::scrollsBackFromEitherEnd()
{
    QFETCH(int, start);
    QFETCH(Scroll, action);
    QFETCH(int, once);
    QFETCH(int, twice);
    Window w(numberedLines(1000));
    QCOMPARE(w.view.visibleLines(), 20);
    QTest::keyClick(&w.view, Qt::Key(start));
    QCOMPARE(w.view.topLine(), start == Qt::Key_End ? 980 : 0);
    scrollBy(w.view, action);
    QCOMPARE(w.view.topLine(), once);
    // The bar shows where the text is: the end of its range only at the last page.
    QCOMPARE(w.view.verticalScrollBar()->value(), once == 980 ? 1000 : once);
    scrollBy(w.view, action);
    QCOMPARE(w.view.topLine(), twice);
    QCOMPARE(w.view.verticalScrollBar()->value(), twice == 980 ? 1000 : twice);
}

void TestTextView::thumbDraggedFromTheBottomMovesTheText()
{
    Window w(numberedLines(1000));
    QTest::keyClick(&w.view, Qt::Key_End);
    QScrollBar *bar = w.view.verticalScrollBar();
    const QRect groove = scrollBarPart(bar, QStyle::SC_ScrollBarGroove);
    const QPoint from = scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
    const QPoint to(from.x(), groove.top() + groove.height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent drag(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &drag);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
    QVERIFY2(w.view.topLine() > 300 && w.view.topLine() < 700, qPrintable(QString::number(w.view.topLine())));
    QCOMPARE(bar->value(), w.view.topLine());
    // And back to the bottom by the thumb.
    const QPoint end(from.x(), groove.bottom());
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center());
    QMouseEvent down(QEvent::MouseMove, end, bar->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &down);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, end);
    QCOMPARE(w.view.topLine(), 980);
    QCOMPARE(bar->value(), 1000);
}

void TestTextView::linesArrivingBelowTheWindowCostNoRepaint()
{
    TestServices services;
    FontSlots fonts(services);
    CGopherTextDoc doc(services);
    CGopherTextView view(&doc, TextViewContext{&services, &fonts, nullptr});
    view.setFrameShape(QFrame::NoFrame);
    view.resize(600, 20 * view.lineHeight() + view.lineHeight() / 2);
    view.show();
    doc.OpenItem(CBookmark('0', "Some text", "/t", "127.0.0.1", 7070));
    doc.receive(numberedLines(30));
    QCoreApplication::processEvents();

    struct PaintCounter : QObject {
        QHash<QObject *, int> paints;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints[watched];
            return false;
        }
    } counter;
    QScrollBar *bar = view.verticalScrollBar();
    view.viewport()->installEventFilter(&counter);
    bar->installEventFilter(&counter);
    const int chunks = 50;
    for (int i = 0; i < chunks; ++i) {
        doc.receive(numberedLines(100));
        QCoreApplication::processEvents();
    }
    // The rows in sight did not change; the bar follows a few times a second, not per chunk.
    QCOMPARE(counter.paints.value(view.viewport()), 0);
    QVERIFY2(counter.paints.value(bar) < chunks / 5, qPrintable(QString::number(counter.paints.value(bar))));
    // At the end the bar is exact.
    doc.finish();
    QCOMPARE(bar->maximum(), 30 + chunks * 100);
    QCOMPARE(bar->value(), 0);
}

void TestTextView::longLineScrollsSideways()
{
    Window probe("x\r\n");
    const int width = 80 * probe.view.charWidth() + probe.view.charWidth() / 2;
    Window w(QByteArray(200, 'w') + "\r\n" + QByteArray("0123456789") + "\r\n", 5, width);
    QVERIFY(w.view.horizontalBarShown());
    QVERIFY(!w.view.verticalBarShown());
    QTest::keyClick(&w.view, Qt::Key_Right);
    QCOMPARE(w.view.horizontalOffset(), 1);
    QCOMPARE(w.view.hitTest(w.pointOf(4, 1)), (TextPosition{4, 1}));
    QTest::keyClick(&w.view, Qt::Key_Left);
    QCOMPARE(w.view.horizontalOffset(), 0);

    // A short text needs no bar at all.
    Window narrow("short\r\n", 5, width);
    QVERIFY(!narrow.view.horizontalBarShown());
}

void TestTextView::hugeLineIsDrawnWhereverItIsScrolled()
{
    // Only the part of a line that can be seen is drawn: the window must
    // still show glyphs across its whole width, scrolled anywhere (a line
    // as long as the document keeps one).
    Window w(QByteArray(1 << 20, 'M') + "\r\n", 5);
    QVERIFY(w.view.horizontalBarShown());
    QScrollBar *bar = w.view.horizontalScrollBar();
    const QColor background = w.view.viewport()->palette().color(QPalette::Base);
    const auto inked = [&](int from, int to) {
        const QImage image = w.view.viewport()->grab().toImage();
        for (int x = from; x < to; ++x)
            for (int y = 0; y < w.view.lineHeight(); ++y)
                if (image.pixelColor(x, y) != background)
                    return true;
        return false;
    };
    const int width = w.view.viewport()->width();
    for (const QAbstractSlider::SliderAction action :
         {QAbstractSlider::SliderNoAction, QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderToMaximum}) {
        if (action != QAbstractSlider::SliderNoAction) {
            bar->triggerAction(action);
            if (action == QAbstractSlider::SliderPageStepAdd)
                for (int i = 0; i < 400; ++i)
                    bar->triggerAction(action);
        }
        QCoreApplication::processEvents();
        QVERIFY2(inked(0, 3 * w.view.charWidth()), qPrintable(QString::number(w.view.horizontalOffset())));
        QVERIFY2(inked(width - 4 * w.view.charWidth(), width - w.view.charWidth()),
                 qPrintable(QString::number(w.view.horizontalOffset())));
    }
    QVERIFY(w.view.horizontalOffset() > w.doc.lineText(0).size() / 2);
}

void TestTextView::millionsOfLinesScrollAndShowTheirPosition()
{
    // Past four million lines, line × 1000 no longer fits 32 bits.
    constexpr int lines = 5000000;
    QByteArray text;
    text.reserve(2 * lines);
    for (int i = 0; i < lines; ++i)
        text += "x\n";
    Window w(text);
    QCOMPARE(w.doc.lineCount(), lines);
    QTest::keyClick(&w.view, Qt::Key_End);
    QCOMPARE(w.view.topLine(), lines - 20);
    const QPoint p = w.pointOf(0, lines - 20);
    w.press(p);
    w.release(p);
    QCOMPARE(w.lastStatus(), QStringLiteral("4999981:1, 99.9%"));
}

void TestTextView::clickShowsThePosition()
{
    Window w(numberedLines(200));
    for (int i = 0; i < 10; ++i)   // line 10 is then the top line
        QTest::keyClick(&w.view, Qt::Key_Down);
    const QPoint p = w.pointOf(4, 10);
    w.press(p);
    QCOMPARE(w.lastStatus(), QStringLiteral("11:5 ..."));
    QCOMPARE(w.doc.selectionMode(), int(SelectionMode::Marking));
    w.release(p);
    QCOMPARE(w.lastStatus(), QStringLiteral("11:5, 5.0%"));
    QCOMPARE(w.view.selectionState(), int(SelectionMode::None));
    QCOMPARE(w.doc.selectionMode(), int(SelectionMode::None));
}

void TestTextView::dragUpwardsMarksTheRangeInOrder()
{
    Window w(numberedLines(30));
    w.press(w.pointOf(5, 8));
    w.move(w.pointOf(2, 3));
    QCOMPARE(w.lastStatus(), QStringLiteral("Marking 4:3 <-- 9:6"));
    w.release(w.pointOf(2, 3));
    QCOMPARE(w.view.anchor(), (TextPosition{2, 3}));
    QCOMPARE(w.view.movingEnd(), (TextPosition{5, 8}));
    QCOMPARE(w.doc.selectionMode(), int(SelectionMode::Marked));
    QCOMPARE(w.doc.selectionStart(), (TextPosition{2, 3}));
    QCOMPARE(w.doc.selectionEnd(), (TextPosition{5, 8}));
    QCOMPARE(w.lastStatus(), QStringLiteral("Marked 4:3 --> 9:6"));

    // Copy takes what the view marked.
    w.doc.onCommand(Cmd::EditCopy);
    QVERIFY(w.services.memoryClipboard.text().startsWith("ne 3 of the text\nLine 4"));
    QVERIFY(w.services.memoryClipboard.text().endsWith("\nLine "));
}

void TestTextView::dragBelowTheTextScrollsEveryQuarterSecond()
{
    Window w(numberedLines(100));
    w.press(w.pointOf(0, 5));
    w.move(QPoint(10, w.view.viewport()->height() + 20));
    QVERIFY(w.view.isAutoScrolling());
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(w.view.topLine() >= 2, 3000);
    QVERIFY(clock.elapsed() >= 2 * 250 - 50);
    QVERIFY(w.lastStatus().startsWith(QStringLiteral("Marking 6:1 --> ")));
    w.release(QPoint(10, w.view.viewport()->height() - 2));
    QVERIFY(!w.view.isAutoScrolling());
    QCOMPARE(w.view.selectionState(), int(SelectionMode::Marked));
    QVERIFY(w.view.movingEnd().line > 20);
}

void TestTextView::rightClickCancelsTheMarking()
{
    Window w(numberedLines(10));
    w.press(w.pointOf(1, 1));
    w.release(w.pointOf(3, 2));
    QCOMPARE(w.view.selectionState(), int(SelectionMode::Marked));
    w.mouse(QEvent::MouseButtonPress, Qt::RightButton, w.pointOf(0, 0));
    QCOMPARE(w.view.selectionState(), int(SelectionMode::None));
    QCOMPARE(w.doc.selectionMode(), int(SelectionMode::None));
}

void TestTextView::doubleClickMarksAWord_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("inside brackets") << QByteArray("see (abc.def) now") << 6 << 5 << 12;
    QTest::newRow("on a blank: the next word") << QByteArray("one  two") << 3 << 5 << 8;
    QTest::newRow("after the last word") << QByteArray("last word   ") << 10 << 5 << 9;
    QTest::newRow("punctuation belongs to the word") << QByteArray("a,b;c{d}") << 1 << 0 << 5;
}

void TestTextView::doubleClickMarksAWord()
{
    QFETCH(QByteArray, line);
    QFETCH(int, column);
    QFETCH(int, start);
    QFETCH(int, end);
    Window w(line + "\r\nnext\r\n");
    w.doubleClick(w.pointOf(column, 0));
    QCOMPARE(w.view.selectionState(), int(SelectionMode::Marked));
    QCOMPARE(w.doc.selectionStart(), (TextPosition{start, 0}));
    QCOMPARE(w.doc.selectionEnd(), (TextPosition{end, 0}));
}

void TestTextView::emptyDocumentIgnoresTheMouse()
{
    Window w(QByteArray(), 10);
    const qsizetype before = w.services.statusFor(&w.doc).size();
    w.press(QPoint(5, 5));
    w.move(QPoint(50, 500));
    w.doubleClick(QPoint(5, 5));
    w.release(QPoint(5, 5));
    QCOMPARE(w.view.selectionState(), int(SelectionMode::None));
    QVERIFY(!w.view.isAutoScrolling());
    QCOMPARE(w.services.statusFor(&w.doc).size(), before);
    QCOMPARE(w.view.hitTest(QPoint(100, 100)), (TextPosition{0, 0}));
}

void TestTextView::markedColumnsArePaintedHighlighted()
{
    Window w("MMMMMMMM\r\nMMMMMMMM\r\n");
    w.press(w.pointOf(2, 0));
    w.release(w.pointOf(5, 0));
    const QImage image = w.view.viewport()->grab().toImage();
    const QColor highlight = w.view.palette().color(QPalette::Highlight);
    const CTextLineMetrics metrics(QFontMetrics(w.view.font()));
    const int y = 1;   // above the glyphs: only the background
    const auto colourAt = [&](int column, int line) {
        return image.pixelColor(metrics.extent(QStringLiteral("MMMMMMMM"), column) + 1,
                                y + line * w.view.lineHeight());
    };
    QCOMPARE(colourAt(3, 0), highlight);
    QVERIFY(colourAt(0, 0) != highlight);
    QVERIFY(colourAt(6, 0) != highlight);
    QVERIFY(colourAt(3, 1) != highlight);

    // A reload clears the marking, and nothing stays painted.
    w.doc.deleteContents();
    QCOMPARE(w.view.selectionState(), int(SelectionMode::None));
}

void TestTextView::searchMatchIsMarkedAndScrolledTo()
{
    Window w(numberedLines(100) + "the needle\r\n" + numberedLines(100));
    w.doc.FindText(QStringLiteral("needle"), true, false, false);
    QCOMPARE(w.view.selectionState(), int(SelectionMode::Marked));
    QCOMPARE(w.view.topLine(), 100);
    QCOMPARE(w.doc.selectionStart(), (TextPosition{4, 100}));
    QCOMPARE(w.doc.selectionEnd(), (TextPosition{10, 100}));
    QCOMPARE(w.lastStatus(), QStringLiteral("101:11, 49.7%"));
}

void TestTextView::fontChangeLaysOutAgain()
{
    Window w(numberedLines(100));
    const int before = w.view.lineHeight();
    FontDescription big = FontSlots::defaults(FontKind::Text);
    big.height = -40;
    w.fonts.setFont(FontKind::Text, big);
    QCOMPARE(w.view.lineHeight(), before);
    QCoreApplication::sendPostedEvents(&w.view, FontChanged::EventType);
    QVERIFY(w.view.lineHeight() > before);
    QCOMPARE(w.view.visibleLines(), w.view.viewport()->height() / w.view.lineHeight());
}

void TestTextView::printUpdateFollowsTheMarking()
{
    TestServices services;
    FontSlots fonts(services);
    CGopherTextDoc doc(services);
    CGopherTextView view(&doc, TextViewContext{&services, &fonts, nullptr});
    doc.OpenItem(CBookmark('0', "Some text", "/t", "127.0.0.1", 7070));
    doc.receive("one\r\ntwo\r\n");
    CommandState state;
    QVERIFY(view.onUpdateCommand(Cmd::FilePrint, state));
    QVERIFY(!state.enabled);
    doc.finish();
    QVERIFY(view.onUpdateCommand(Cmd::FilePrint, state));
    QVERIFY(state.enabled);
}

void TestTextView::printsTheMarkedPartCutAtItsColumns()
{
    Window w("zero\r\n0123456789\r\nwhole\r\nabcdefghij\r\n");
    QCOMPARE(w.view.GetPrintLineCount(), 4);
    QCOMPARE(w.view.GetPrintTitle(), QStringLiteral("Some text"));
    w.press(w.pointOf(3, 1));
    w.release(w.pointOf(5, 3));
    QCOMPARE(w.view.GetPrintLineCount(), 3);
    QCOMPARE(w.view.GetPrintLine(0), QStringLiteral("3456789"));
    QCOMPARE(w.view.GetPrintLine(1), QStringLiteral("whole"));
    QCOMPARE(w.view.GetPrintLine(2), QStringLiteral("abcde"));
}

void TestTextView::printsTwoHundredLinesOnTheRightPages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are not installed");
    Window w(numberedLines(200));
    const QString file = w.services.tempDir() + QStringLiteral("/text.pdf");
    QPrinter printer(QPrinter::HighResolution);
    setUpLetterPdf(printer, file);
    QVERIFY(w.view.print(printer));
    QVERIFY(w.services.prompts.isEmpty());

    const CPagination pages(w.view.printLayout(), 200, {});
    QVERIFY(pages.pageCount() > 2);
    QCOMPARE(pdfPageCount(file), pages.pageCount());
    const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}));
    QVERIFY(text.contains(QStringLiteral("Line 199 of the text")));
    QVERIFY(text.contains(QStringLiteral("Some text")));
}

QTEST_MAIN(TestTextView)
#include "tst_textview.moc"
