// What assistive technology reads of the custom-painted views (the text
// window through Qt's accessibility API, the directory rows), and how the
// views follow a dark palette and a style sheet.
#include <QtTest>
#include <QAccessible>
#include <QListView>

#include "core/bookmark.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "documents/model/gophertextdoc.h"
#include "documents/view/gophertextview.h"
#include "documents/view/textlinemetrics.h"
#include "documents/view/textviewaccessible.h"
#include "settings/view/fontslots.h"
#include "tests/support/testservices.h"
#include "toolkit/itemicons.h"

namespace {

// A line takes 19 bytes plus the digits of its number, so 24 bytes cover five digits. Longer
// numbers merely make the array grow.
QByteArray numberedLines(int count)
{
    QByteArray text;
    text.reserve(count * 24);
    for (int i = 0; i < count; ++i)
        text += "Line " + QByteArray::number(i) + " of the text\r\n";
    return text;
}

// Member order matters: the fonts, document and view are built on the members above them, and
// destruction in reverse order takes the view away before its document.
struct TextWindow {
    TestServices services;
    FontSlots fonts{services};
    CGopherTextDoc doc{services};
    CGopherTextView view{&doc, TextViewContext{&services, &fonts, nullptr}};

    explicit TextWindow(const QByteArray &text)
    {
        // The item's title, "Some text", is what the view later reports as its accessible name.
        doc.OpenItem(CBookmark('0', "Some text", "/t", "127.0.0.1", 7070));
        doc.receive(text);
        doc.finish();
        // The height is given in text lines, so it follows whatever font the machine running the
        // test has.
        view.resize(600, 20 * view.lineHeight());
        view.show();
        QCoreApplication::processEvents();
    }
    // Qt keeps the interface in its own cache and deletes it with the view, so callers must not
    // delete it.
    QAccessibleInterface *accessible() { return QAccessible::queryAccessibleInterface(&view); }
    QAccessibleTextInterface *text() { return accessible()->textInterface(); }
    QPoint pointOf(int column, int line) const
    {
        const CTextLineMetrics metrics(QFontMetrics(view.font()));
        return {metrics.extent(doc.lineText(line), column) + 1,
                (line - view.topLine()) * view.lineHeight() + view.lineHeight() / 2};
    }
};

// Built in the same dependency order as TextWindow, but empty and hidden: each test feeds the
// document and shows the view itself.
struct DirWindow {
    TestServices services;
    FontSlots fonts{services};
    ItemIcons icons;
    CGopherDir doc{services};
    CGopherDirView view{&doc, DirViewContext{&services, &fonts, &icons, nullptr}};
};

QPalette darkPalette()
{
    QPalette dark;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button})
        dark.setColor(role, QColor(0x20, 0x20, 0x24));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(0xd0, 0xd0, 0xd0));
    dark.setColor(QPalette::Highlight, QColor(0x30, 0x50, 0x90));
    // The brightest colour here has a grey value of 0xf0, below the 0xf4 limit in whitePixels(),
    // so highlighted text is not counted as leftover white.
    dark.setColor(QPalette::HighlightedText, QColor(0xf0, 0xf0, 0xf0));
    return dark;
}

// How many pixels of what a view paints are (near) white: a light background
// left behind. The first `skipLeft` columns hold the item icons, whose
// pictures are white paper.
int whitePixels(QWidget &widget, int skipLeft = 0)
{
    // grab() renders the widget itself, so nothing lying over it on the screen gets into the
    // picture.
    const QImage image = widget.grab().toImage();
    if (qEnvironmentVariableIsSet("A11Y_DUMP"))
        image.save(QStringLiteral("/tmp/a11y_%1.png").arg(widget.metaObject()->className()));
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = skipLeft; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 0xf4)
                ++white;
    return white;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    // Switches accessibility on before any view exists, so the tests do not depend on a screen
    // reader running.
    void initTestCase() { QAccessible::setActive(true); }
    void textViewReadsItsLines_data();
    void textViewReadsItsLines();
    void mouseMarkingIsTheAccessibleSelection();
    void accessibleSelectionMarksTheText();
    void hugeTextAnswersAroundTheTopLine();
    void directoryRowsSayTitleAndType();
    void directoryRowsAreWhereTheScreenShowsThem();
    void viewsFollowADarkPalette_data();
    void viewsFollowADarkPalette();
};

void TestAccessibility::textViewReadsItsLines_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("start");
    // "Line 0 of the text\n" is 19 characters with its line end.
    QTest::newRow("first line") << 3 << int(QAccessible::LineBoundary) << "Line 0 of the text\n" << 0;
    QTest::newRow("on a line end") << 18 << int(QAccessible::LineBoundary) << "Line 0 of the text\n" << 0;
    QTest::newRow("second line") << 19 << int(QAccessible::LineBoundary) << "Line 1 of the text\n" << 19;
    QTest::newRow("word") << 8 << int(QAccessible::WordBoundary) << "of" << 7;
    QTest::newRow("character") << 19 + 5 << int(QAccessible::CharBoundary) << "1" << 24;
}

void TestAccessibility::textViewReadsItsLines()
{
    QFETCH(int, offset);
    QFETCH(int, boundary);
    QFETCH(QString, expected);
    QFETCH(int, start);
    // The added "last" has no line end, so the text also covers a final line that was never
    // terminated.
    TextWindow w(numberedLines(3) + "last");
    QAccessibleInterface *iface = w.accessible();
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().readOnly && iface->state().multiLine);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Some text"));
    QAccessibleTextInterface *text = w.text();
    QVERIFY(text);
    // Three lines of 19 characters and the four of "last" make 61. Each CR LF pair counts as one
    // character.
    QCOMPARE(text->characterCount(), 3 * 19 + 4);
    QCOMPARE(text->text(0, text->characterCount()), QString::fromLatin1(numberedLines(3).replace("\r\n", "\n") + "last"));
    // The end offset is exclusive: 15 to 17 are "ext", 18 is the line end and 19 to 21 are "Lin".
    QCOMPARE(text->text(15, 22), QStringLiteral("ext\nLin"));
    // Starting from -1 shows that the call really fills in both bounds, since no expected value is
    // negative.
    int s = -1, e = -1;
    QCOMPARE(text->textAtOffset(offset, QAccessible::TextBoundaryType(boundary), &s, &e), expected);
    QCOMPARE(s, start);
    QCOMPARE(e, start + int(expected.size()));
}

void TestAccessibility::mouseMarkingIsTheAccessibleSelection()
{
    TextWindow w(numberedLines(10));
    QAccessibleTextInterface *text = w.text();
    QCOMPARE(text->selectionCount(), 0);
    QWidget *viewport = w.view.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, w.pointOf(5, 1));
    // Built by hand so that the left button counts as held during the move, which makes it a drag.
    // A move event itself names no button as its cause.
    QMouseEvent move(QEvent::MouseMove, w.pointOf(4, 2), viewport->mapToGlobal(w.pointOf(4, 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, w.pointOf(4, 2));
    QCOMPARE(w.view.selectionState(), int(SelectionMode::Marked));
    QCOMPARE(text->selectionCount(), 1);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(text->text(start, end), QStringLiteral("1 of the text\nLine"));
    // A right click drops it for the reader too.
    QTest::mouseClick(viewport, Qt::RightButton, {}, w.pointOf(0, 0));
    QCOMPARE(text->selectionCount(), 0);
}

void TestAccessibility::accessibleSelectionMarksTheText()
{
    TextWindow w(numberedLines(10));
    QAccessibleTextInterface *text = w.text();
    text->setSelection(0, 19 + 7, 2 * 19 + 4);
    QCOMPARE(w.view.selectionState(), int(SelectionMode::Marked));
    QCOMPARE(w.doc.markedLines(), (QList<QByteArray>{"of the text", "Line"}));
    // Removing the selection through the interface must clear the view's own mark too, as both
    // describe one state.
    text->removeSelection(0);
    QCOMPARE(w.view.selectionState(), int(SelectionMode::None));
}

void TestAccessibility::hugeTextAnswersAroundTheTopLine()
{
    // With six-digit numbers a line has at most 24 characters including its line end, so 30 per
    // line is a generous bound for the character count checked below.
    const int lines = 300'000;
    TextWindow w(numberedLines(lines));
    QAccessibleTextInterface *text = w.text();
    const int target = 250'123;
    w.view.scrollStep(Qt::Vertical, CGopherTextView::ThumbPosition, target);
    QCOMPARE(w.view.topLine(), target);
    // The reader gets the lines around the top line, not the whole text.
    QVERIFY(text->characterCount() < CTextViewAccessible::WindowLines * 30);
    int s = -1, e = -1;
    // Scrolling alone must carry the accessible cursor along: no cursor position was set, yet it
    // reads the top line.
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &s, &e),
             QStringLiteral("Line 250123 of the text\n"));
    // Reading from the end of the window moves the window on.
    text->setCursorPosition(text->characterCount() - 1);
    QVERIFY(w.view.topLine() > target);
    // The cursor offset is asked for afresh, because offsets count from the start of the window
    // and the window has just moved.
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &s, &e),
             QStringLiteral("Line %1 of the text\n").arg(w.view.topLine()));
    // The last line of the text, with nothing after it.
    w.view.scrollStep(Qt::Vertical, CGopherTextView::Bottom);
    const int count = text->characterCount();
    // The source ends with CR LF, yet the reader's text ends with the last word: the final line
    // end opens no empty line.
    QVERIFY(text->text(0, count).endsWith(QStringLiteral("Line 299999 of the text")));
    // Starting at the last character, no line follows, so the result is empty and not a repeat of
    // the last line.
    QCOMPARE(text->textAfterOffset(count - 1, QAccessible::LineBoundary, &s, &e), QString());
}

void TestAccessibility::directoryRowsSayTitleAndType()
{
    DirWindow w;
    // In a Gopher menu line the first character is the item type, then come title, selector, host
    // and port, separated by tabs. A lone dot ends the menu.
    w.doc.receive("0About this\t/about\t127.0.0.1\t70\r\n1Software\t/sw\t127.0.0.1\t70\r\n.\r\n");
    w.view.resize(400, 200);
    w.view.show();
    QCoreApplication::processEvents();
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(w.view.list());
    QVERIFY(list);
    QStringList names, descriptions;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface *child = list->child(i);
        // A list may expose children that are not rows, so only list items are compared.
        if (child->role() != QAccessible::ListItem)
            continue;
        names << child->text(QAccessible::Name);
        descriptions << child->text(QAccessible::Description);
    }
    QCOMPARE(names, (QStringList{"About this", "Software"}));
    // The descriptions come from the type characters in the menu: 0 reads as "Text" and 1 as
    // "Directory".
    QCOMPARE(descriptions, (QStringList{"Text", "Directory"}));
}

void TestAccessibility::directoryRowsAreWhereTheScreenShowsThem()
{
    DirWindow w;
    QByteArray menu;
    for (int i = 0; i < 300; ++i)
        menu += "0Row " + QByteArray::number(i) + "\t/" + QByteArray::number(i) + "\t127.0.0.1\t70\r\n";
    w.doc.receive(menu + ".\r\n");
    w.view.resize(400, 200);
    w.view.show();
    // Focus and screen positions mean something only once the window is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w.view));
    QListView *list = w.view.list();
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    // Selects row 2 first, so the test can later tell that the selection has left it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 0)).center());
    // Far down the list, where the rows in sight are not the first ones.
    QTest::keyClick(list, Qt::Key_End);
    // End goes to row 299, the last of 300, and Up goes back to 298. The row is thus reached by
    // scrolling and differs from the last one.
    QTest::keyClick(list, Qt::Key_Up);

    // Where a screen reader is told the current row is, it is on the screen.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface *row = iface->child(298);
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Row 298"));
    QVERIFY(row->state().selected);
    QVERIFY(!iface->child(2)->state().selected);
    // Accessible rectangles are in screen coordinates, so the viewport is mapped to the screen
    // before the two are compared.
    const QRect onScreen(list->viewport()->mapToGlobal(QPoint(0, 0)), list->viewport()->size());
    QVERIFY(onScreen.contains(row->rect().center()));
    // The reverse lookup: the point at the row's centre must lead back to the same row, even with
    // the list scrolled.
    QCOMPARE(iface->childAt(row->rect().center().x(), row->rect().center().y())->text(QAccessible::Name),
             QStringLiteral("Row 298"));
}

void TestAccessibility::viewsFollowADarkPalette_data()
{
    QTest::addColumn<bool>("directory");
    QTest::addColumn<bool>("styleSheet");
    // Both views are crossed with both ways of colouring, as a palette and a style sheet reach a
    // widget by different routes.
    QTest::newRow("text view, palette") << false << false;
    QTest::newRow("text view, style sheet") << false << true;
    QTest::newRow("directory list, palette") << true << false;
    QTest::newRow("directory list, style sheet") << true << true;
}

void TestAccessibility::viewsFollowADarkPalette()
{
    QFETCH(bool, directory);
    QFETCH(bool, styleSheet);
    // Both windows are built for every data row, but only the one chosen by directory is
    // recoloured and measured.
    TextWindow text(numberedLines(40));
    DirWindow dir;
    dir.doc.receive("0About this\t/about\t127.0.0.1\t70\r\n1Software\t/sw\t127.0.0.1\t70\r\n.\r\n");
    dir.view.resize(400, 300);
    dir.view.show();
    QCoreApplication::processEvents();
    QWidget &view = directory ? static_cast<QWidget &>(dir.view) : static_cast<QWidget &>(text.view);
    // What the views paint themselves; the scroll bars are the style's.
    QWidget &painted = directory ? *dir.view.list()->viewport() : *text.view.viewport();
    // A marked range shows the highlight colours too.
    text.view.markRange({0, 2}, {8, 4});
    // Set after the view was made, as a desktop's theme changes under a running program.
    if (styleSheet)
        view.setStyleSheet(QStringLiteral("* { background-color: #202024; color: #d0d0d0;"
                                          " selection-background-color: #305090; selection-color: #f0f0f0; }"));
    else
        view.setPalette(darkPalette());
    // Lets pending change and repaint events run before the picture is taken.
    QCoreApplication::processEvents();
    // The directory list skips the icon columns, while the text view is checked from its left
    // edge. A single pixel above the limit fails the test.
    QCOMPARE(whitePixels(painted, directory ? ItemIcons::Size : 0), 0);
}

// Supplies a main() with a full QApplication, which the widgets need.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
