// Whole print runs into PDF files, read back with poppler's tools: the page
// count, the title and page number of every page and the lines on it must be
// what the page arithmetic says.
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include "tests/support/pdfcheck.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "printing/view/printfont.h"
#include "printing/view/printmanager.h"
#include "printing/view/sharedprinter.h"
#include "tests/support/testservices.h"

namespace {

const QString kTitle = QStringLiteral("Fake Title");

QString lineText(int i)
{
    return QStringLiteral("Line %1").arg(i + 1, 3, 10, QLatin1Char('0'));
}

class FakeView : public CPrintManager {
public:
    FakeView(Services &services, int lineCount) : CPrintManager(services)
    {
        for (int i = 0; i < lineCount; ++i)
            lines << lineText(i);
        // Measured in screen pixels, so the run has to scale it.
        font.setFamily(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(16);
        setScreenDpi(96, 96);
    }
    QString GetPrintTitle() const override { return kTitle; }
    int GetPrintLineCount() const override { return int(lines.size()); }
    QString GetPrintLine(int line) const override { return lines.value(line); }
    QFont GetPrintFont() const override { return font; }
    bool IsPrintContentComplete() const override { return complete; }

    QStringList lines;
    QFont font;
    bool complete = true;
};

} // namespace

class TestPrintRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils are not installed");
    }

    void pdfPages_data()
    {
        QTest::addColumn<bool>("header");
        QTest::addColumn<bool>("footer");
        QTest::addColumn<int>("fromPage");   // 0: all pages
        QTest::addColumn<int>("toPage");
        QTest::addColumn<int>("formFeedLine");   // -1: none

        QTest::newRow("all pages, header and footer") << true << true << 0 << 0 << -1;
        QTest::newRow("no header, no footer") << false << false << 0 << 0 << -1;
        QTest::newRow("pages 3 to 4 keep their numbers") << true << true << 3 << 4 << -1;
        QTest::newRow("tenth line a form feed") << true << true << 0 << 0 << 9;
    }

    void pdfPages()
    {
        QFETCH(bool, header);
        QFETCH(bool, footer);
        QFETCH(int, fromPage);
        QFETCH(int, toPage);
        QFETCH(int, formFeedLine);

        TestServices services;
        SettingsAccess settings(services.settings());
        settings.writeFlag(Sect::PrinterSetup, Key::PrintHeader, header);
        settings.writeFlag(Sect::PrinterSetup, Key::PrintFooter, footer);
        FakeView view(services, 200);
        if (formFeedLine >= 0)
            view.lines[formFeedLine] = QChar(12) + QStringLiteral("unprinted");

        const QString file = services.tempDir() + QStringLiteral("/run.pdf");
        QPrinter printer(QPrinter::HighResolution);
        setUpLetterPdf(printer, file);
        if (fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(fromPage, toPage);
        }
        QVERIFY(view.print(printer));
        QVERIFY(services.prompts.isEmpty());

        // The run measured the sheet as the printer describes it and its
        // font as the printer measures it.
        const CPageLayout &layout = view.printLayout();
        QCOMPARE(layout.pageWidth(), 2550);
        QCOMPARE(layout.pageHeight(), 3300);
        QCOMPARE(view.printFont().pixelSize(), mulDiv(16, 300, 96));
        const QFontMetrics metrics(view.printFont(), &printer);
        QCOMPARE(layout.lineHeight(), metrics.height() + qMax(0, metrics.leading()));

        PageSetup setup;
        setup.header = header;
        setup.footer = footer;
        const CPagination expected(CPageLayout({300, 300, 2550, 3300, layout.lineHeight()}, setup), 200,
                                   [&view](int i) { return isPageBreakLine(view.lines.at(i)); });
        QVERIFY(expected.pageCount() > 4);
        const int first = fromPage > 0 ? fromPage : 1;
        const int last = fromPage > 0 ? toPage : expected.pageCount();
        QCOMPARE(pdfPageCount(file), last - first + 1);

        const QList<QStringList> pages = pdfText(file);
        QCOMPARE(pages.size(), last - first + 1);
        for (int page = first; page <= last; ++page) {
            QStringList text = pages.at(page - first);
            if (header)
                QCOMPARE(text.takeFirst(), kTitle);
            if (footer)
                QCOMPARE(text.takeLast(), QStringLiteral("Page %1").arg(page));
            QStringList lines;
            for (const auto &placed : expected.linesOn(page))
                lines << lineText(placed.line);
            QCOMPARE(text, lines);
        }
        if (formFeedLine >= 0) {
            QCOMPARE(pages.at(0).last(), QStringLiteral("Page 1"));
            QCOMPARE(pages.at(0).at(pages.at(0).size() - 2), lineText(formFeedLine - 1));
            QCOMPARE(pages.at(1).at(1), lineText(formFeedLine + 1));
        }
    }

    void tabsExpandToEightCharacterStops()
    {
        TestServices services;
        FakeView view(services, 1);
        view.lines[0] = QStringLiteral("a\tb");
        QPrinter printer(QPrinter::HighResolution);
        setUpLetterPdf(printer, services.tempDir() + QStringLiteral("/tabs.pdf"));
        QVERIFY(view.OnBeginPrinting(printer));

        // Drawn on an image at the printer's font, so the ink can be found.
        QImage image(1200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(view.printFont());
        const int average = QFontMetrics(view.printFont(), &printer).averageCharWidth();
        view.PrintLine(painter, 0, QRect(10, 10, 1180, 180));
        painter.end();

        int inkAfterGap = -1;
        bool gap = false;
        for (int x = 10; x < image.width() && inkAfterGap < 0; ++x) {
            bool ink = false;
            for (int y = 0; y < image.height() && !ink; ++y)
                ink = qGray(image.pixel(x, y)) < 128;
            if (!ink && x > 10 + average)
                gap = true;
            else if (ink && gap)
                inkAfterGap = x;
        }
        // "b" starts at the first stop, eight average widths in, not right
        // after "a".
        QVERIFY2(inkAfterGap >= 10 + 8 * average - 2 && inkAfterGap <= 10 + 9 * average,
                 qPrintable(QStringLiteral("b at %1, stop at %2").arg(inkAfterGap).arg(10 + 8 * average)));
    }

    void previewShowsEveryPage()
    {
        TestServices services;
        FakeView view(services, 200);
        SharedPrinter shared;
        QPrinter &printer = shared.printer();
        setUpLetterPdf(printer, QString());
        view.setPrinter(&shared);

        int previewPages = -1;
        QTimer::singleShot(0, [&previewPages] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (auto *widget = dialog->findChild<QPrintPreviewWidget *>())
                previewPages = widget->pageCount();
            dialog->reject();
        });
        view.OnFilePrintPreview();
        QCOMPARE(view.printLayout().pageHeight(), 3300);
        QCOMPARE(previewPages, CPagination(view.printLayout(), 200, {}).pageCount());
        QVERIFY(previewPages > 4);
    }

    void printerFontWhenChosen()
    {
        TestServices services;
        FakeView view(services, 3);
        QFont printerFont(QStringLiteral("DejaVu Serif"), 14);
        view.setPrinterFontSource([printerFont] { return std::optional<QFont>(printerFont); });
        QPrinter printer(QPrinter::HighResolution);
        setUpLetterPdf(printer, services.tempDir() + QStringLiteral("/font.pdf"));

        QVERIFY(view.OnBeginPrinting(printer));
        QCOMPARE(view.printFont().family(), view.font.family());

        SettingsAccess(services.settings()).writeFlag(Sect::PrinterSettings, Key::UsePrinterFont, true);
        QVERIFY(view.OnBeginPrinting(printer));
        QCOMPARE(view.printFont().family(), printerFont.family());
        QCOMPARE(view.printFont().pointSize(), 14);

        view.setPrinterFontSource([] { return std::optional<QFont>(); });
        QVERIFY(view.OnBeginPrinting(printer));
        QCOMPARE(view.printFont().family(), view.font.family());
    }

    void incompleteDocumentAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("proceeds");
        QTest::newRow("OK prints anyway") << int(MsgAnswer::Ok) << true;
        QTest::newRow("Cancel stops") << int(MsgAnswer::Cancel) << false;
    }

    void incompleteDocumentAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, proceeds);
        TestServices services;
        FakeView view(services, 3);
        QVERIFY(view.OnPreparePrinting());
        QVERIFY(services.prompts.isEmpty());

        view.complete = false;
        services.answers.enqueue(answer);
        QCOMPARE(view.OnPreparePrinting(), proceeds);
        QCOMPARE(services.prompts.size(), 1);
        QCOMPARE(services.prompts[0].text, QStringLiteral("This document is not completely downloaded.\n"
                                                          "Select 'OK' to print or preview anyway,\n"
                                                          "otherwise select 'Cancel'"));
        QCOMPARE(services.prompts[0].icon, MsgIcon::Exclamation);
        QCOMPARE(services.prompts[0].buttons, MsgButtons::OkCancel);
    }

    void unwritableOutputIsReported()
    {
        TestServices services;
        FakeView view(services, 3);
        QPrinter printer(QPrinter::HighResolution);
        setUpLetterPdf(printer, services.tempDir() + QStringLiteral("/missing/dir/out.pdf"));
        QVERIFY(!view.print(printer));
        QCOMPARE(services.prompts.size(), 1);
        QCOMPARE(services.prompts[0].icon, MsgIcon::Stop);
    }
};

QTEST_MAIN(TestPrintRun)
#include "tst_printrun.moc"
