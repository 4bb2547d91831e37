// Page arithmetic: margins, header and footer to pixels, lines to pages,
// form feeds, and the font a run prints with.
#include <QTest>

#include "printing/model/pagelayout.h"
#include "printing/view/printfont.h"

namespace {

// 300 pixels per inch on a letter sheet, 50-pixel lines.
PageGeometry letterAt300()
{
    return PageGeometry{300, 300, 2550, 3300, 50};
}

PageSetup setupOf(float left, float right, float top, float bottom, bool header, bool footer)
{
    PageSetup setup;
    setup.left = left;
    setup.right = right;
    setup.top = top;
    setup.bottom = bottom;
    setup.header = header;
    setup.footer = footer;
    return setup;
}

// "x" for an ordinary line, "F" for one that begins with a form feed, "m"
// for one with a form feed in its middle.
QStringList linesFrom(const QString &pattern)
{
    QStringList lines;
    for (int i = 0; i < pattern.size(); ++i) {
        const QString number = QString::number(i);
        switch (pattern[i].toLatin1()) {
        case 'F': lines << QChar(12) + number; break;
        case 'm': lines << QStringLiteral("mid") + QChar(12) + number; break;
        default: lines << number; break;
        }
    }
    return lines;
}

CPagination paginate(const CPageLayout &layout, const QStringList &lines)
{
    return CPagination(layout, int(lines.size()), [lines](int i) { return isPageBreakLine(lines.at(i)); });
}

QList<int> firstLines(const CPagination &pages)
{
    QList<int> first;
    for (int page = 1; page <= pages.pageCount(); ++page)
        first << pages.firstLine(page);
    return first;
}

} // namespace

class TestPageLayout : public QObject {
    Q_OBJECT
private slots:
    void workedExample()
    {
        const CPageLayout layout(letterAt300(), PageSetup{});
        QCOMPARE(layout.left(), 300);
        QCOMPARE(layout.top(), 300);
        QCOMPARE(layout.printableWidth(), 1950);
        QCOMPARE(layout.printableHeight(), 2500);
        QCOMPARE(layout.footerY(), 2950);
        QCOMPARE(layout.headerRuleY(), 375);
        QCOMPARE(layout.footerRuleY(), 2900);
        QCOMPARE(layout.centredX(950), 800);

        const CPagination pages(layout, 100, {});
        const auto placed = pages.linesOn(1);
        QCOMPARE(placed.first().line, 0);
        QCOMPARE(placed.first().y, 450);
        // 150 + 47 * 50 reaches the printable height: 47 lines, the last
        // one ending above the footer's rule.
        QCOMPARE(placed.size(), 47);
        QCOMPARE(placed.last().y, 2750);
        QVERIFY(placed.last().y + layout.lineHeight() <= layout.footerRuleY());
        QCOMPARE(pages.firstLine(2), 47);
        QCOMPARE(pages.linesOn(2).first().y, 450);
    }

    void linesAndPages_data()
    {
        QTest::addColumn<PageSetup>("setup");
        QTest::addColumn<int>("linesPerPage");
        QTest::addColumn<int>("firstY");
        QTest::addColumn<int>("pagesFor200");

        QTest::newRow("inch margins, header and footer") << PageSetup{} << 47 << 450 << 5;
        QTest::newRow("header only") << setupOf(1, 1, 1, 1, true, false) << 51 << 450 << 4;
        // 200 lines fill exactly four pages: no empty fifth page.
        QTest::newRow("footer only: first line at the top margin")
            << setupOf(1, 1, 1, 1, false, true) << 50 << 300 << 4;
        QTest::newRow("neither") << setupOf(1, 1, 1, 1, false, false) << 54 << 300 << 4;
        QTest::newRow("half-inch margins") << setupOf(0.5f, 0.5f, 0.5f, 0.5f, true, true) << 53 << 300 << 4;
        QTest::newRow("no margins, nothing else") << setupOf(0, 0, 0, 0, false, false) << 66 << 0 << 4;
        // 0.333 + 0.333 inches at 300 ppi is 199.8 pixels, truncated to 199.
        QTest::newRow("fractional margins truncate")
            << setupOf(0.333f, 0.333f, 0.333f, 0.333f, true, true) << 56 << 249 << 4;
        QTest::newRow("margins larger than the sheet: a line per page")
            << setupOf(1, 1, 6, 6, true, true) << 1 << 1950 << 200;
    }

    void linesAndPages()
    {
        QFETCH(PageSetup, setup);
        QFETCH(int, linesPerPage);
        QFETCH(int, firstY);
        QFETCH(int, pagesFor200);

        const CPageLayout layout(letterAt300(), setup);
        QCOMPARE(layout.linesPerPage(), linesPerPage);
        const CPagination pages(layout, 200, {});
        QCOMPARE(pages.pageCount(), pagesFor200);
        QCOMPARE(pages.linesOn(1).size(), linesPerPage);
        QCOMPARE(pages.linesOn(1).first().y, firstY);
        QCOMPARE(pages.firstLine(2), linesPerPage);
        // Every line is printed exactly once, in order.
        int expected = 0;
        for (int page = 1; page <= pages.pageCount(); ++page)
            for (const auto &placed : pages.linesOn(page))
                QCOMPARE(placed.line, expected++);
        QCOMPARE(expected, 200);
    }

    void unevenResolution()
    {
        const CPageLayout layout(PageGeometry{600, 300, 5100, 3300, 50}, setupOf(0.5f, 1, 1, 1, true, true));
        QCOMPARE(layout.left(), 300);
        QCOMPARE(layout.top(), 300);
        QCOMPARE(layout.printableWidth(), 5100 - 900);
        QCOMPARE(layout.printableHeight(), 2500);
    }

    void formFeeds_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<PageSetup>("setup");
        QTest::addColumn<QList<int>>("pageStarts");
        QTest::addColumn<QList<int>>("notPrinted");

        // The tenth line breaks the page: page one ends with the ninth, the
        // tenth is passed over and page two starts with the eleventh.
        QTest::newRow("tenth line begins with a form feed")
            << QStringLiteral("xxxxxxxxxFxxxxx") << PageSetup{} << QList<int>{0, 10} << QList<int>{9};
        QTest::newRow("form feed inside a line is text")
            << QStringLiteral("xxmxx") << PageSetup{} << QList<int>{0} << QList<int>{};
        QTest::newRow("last line a form feed: no empty page after it")
            << QStringLiteral("xxxF") << PageSetup{} << QList<int>{0} << QList<int>{3};
        QTest::newRow("two form feeds in a row: an empty page between")
            << QStringLiteral("xFFx") << PageSetup{} << QList<int>{0, 2, 3} << QList<int>{1, 2};
        QTest::newRow("form feed first: an empty first page")
            << QStringLiteral("Fxx") << PageSetup{} << QList<int>{0, 1} << QList<int>{0};
        // One line per page: the form feed takes a page of its own.
        QTest::newRow("no room and a form feed")
            << QStringLiteral("xFx") << setupOf(1, 1, 6, 6, false, false) << QList<int>{0, 1, 2} << QList<int>{1};
        QTest::newRow("no lines at all: one page") << QString() << PageSetup{} << QList<int>{0} << QList<int>{};
    }

    void formFeeds()
    {
        QFETCH(QString, pattern);
        QFETCH(PageSetup, setup);
        QFETCH(QList<int>, pageStarts);
        QFETCH(QList<int>, notPrinted);

        const QStringList lines = linesFrom(pattern);
        const CPagination pages = paginate(CPageLayout(letterAt300(), setup), lines);
        QCOMPARE(firstLines(pages), pageStarts);

        QList<int> printed;
        for (int page = 1; page <= pages.pageCount(); ++page)
            for (const auto &placed : pages.linesOn(page))
                printed << placed.line;
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(printed.contains(i), !notPrinted.contains(i));
    }

    void printFont_data()
    {
        QTest::addColumn<bool>("usePrinterFont");
        QTest::addColumn<bool>("printerFontStored");
        QTest::addColumn<QString>("family");

        QTest::newRow("flag off: the window's font") << false << true << "ViewFace";
        QTest::newRow("flag on, nothing stored: the window's font") << true << false << "ViewFace";
        QTest::newRow("flag on and a printer font") << true << true << "PrinterFace";
    }

    void printFont()
    {
        QFETCH(bool, usePrinterFont);
        QFETCH(bool, printerFontStored);
        QFETCH(QString, family);

        PrintFontChoice choice;
        choice.usePrinterFont = usePrinterFont;
        if (printerFontStored)
            choice.printerFont = QFont(QStringLiteral("PrinterFace"), 10);
        choice.viewFont = QFont(QStringLiteral("ViewFace"), 12);
        QCOMPARE(choosePrintFont(choice).family(), family);
    }

    void fontScaling()
    {
        QFont pixels(QStringLiteral("ViewFace"));
        pixels.setPixelSize(12);
        // 12 * 300 / 96 = 37.5, rounded up.
        QCOMPARE(scaleFontToPrinter(pixels, 300, 96).pixelSize(), 38);
        QCOMPARE(scaleFontToPrinter(pixels, 600, 96).pixelSize(), 75);
        // Points are the same size on any device.
        const QFont points(QStringLiteral("ViewFace"), 11);
        QCOMPARE(scaleFontToPrinter(points, 300, 96).pointSize(), 11);

        QCOMPARE(mulDiv(-12, 300, 96), -38);
        QCOMPARE(mulDiv(12, 300, 0), 0);
        QCOMPARE(mulDiv(2000000000, 3, 4), 1500000000);
    }
};

QTEST_GUILESS_MAIN(TestPageLayout)
#include "tst_pagelayout.moc"
