#include "printing/view/printmanager.h"

#include "printing/view/sharedprinter.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTextOption>
#include <QWidget>

#include "core/commandids.h"
#include "core/services.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "printing/view/pagesetupdialog.h"
#include "printing/view/printfont.h"

namespace {

const char kNotDownloaded[] = QT_TRANSLATE_NOOP("CPrintManager", "This document is not completely downloaded.\n"
                                                                  "Select 'OK' to print or preview anyway,\n"
                                                                  "otherwise select 'Cancel'");
const char kNoMetrics[] = QT_TRANSLATE_NOOP("CPrintManager", "Can't get text metrics for printer");
const char kCannotStart[] = QT_TRANSLATE_NOOP("CPrintManager", "The print job could not be started.");

QString translated(const char *text) { return QCoreApplication::translate("CPrintManager", text); }

// The screen resolution when no screen is known (offscreen runs).
constexpr int kFallbackScreenDpi = 96;

} // namespace

CPrintManager::CPrintManager(Services &services) : m_services(services) {}

CPrintManager::~CPrintManager() = default;

QPrinter &CPrintManager::printer()
{
    if (m_sharedPrinter)
        return m_sharedPrinter->printer();
    if (!m_ownPrinter)
        m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_ownPrinter;
}

void CPrintManager::setScreenDpi(int dpiX, int dpiY)
{
    m_screenDpiX = dpiX;
    m_screenDpiY = dpiY;
}

QWidget *CPrintManager::dialogParent() const
{
    return dynamic_cast<QWidget *>(const_cast<CPrintManager *>(this));
}

void CPrintManager::screenDpi(int *dpiX, int *dpiY) const
{
    if (m_screenDpiX > 0 && m_screenDpiY > 0) {
        *dpiX = m_screenDpiX;
        *dpiY = m_screenDpiY;
        return;
    }
    if (const QWidget *view = dialogParent()) {
        *dpiX = view->logicalDpiX();
        *dpiY = view->logicalDpiY();
        return;
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        *dpiX = qRound(screen->logicalDotsPerInchX());
        *dpiY = qRound(screen->logicalDotsPerInchY());
        return;
    }
    *dpiX = *dpiY = kFallbackScreenDpi;
}

bool CPrintManager::OnPreparePrinting()
{
    if (IsPrintContentComplete())
        return true;
    return m_services.messageBox(translated(kNotDownloaded), MsgIcon::Exclamation, MsgButtons::OkCancel) ==
           MsgAnswer::Ok;
}

bool CPrintManager::OnBeginPrinting(QPrinter &printer)
{
    m_pages = CPagination();
    const SettingsAccess settings(m_services.settings());
    const PageSetup setup = PageSetup::read(settings);

    PrintFontChoice choice;
    choice.usePrinterFont = settings.readFlag(Sect::PrinterSettings, Key::UsePrinterFont, false);
    if (choice.usePrinterFont && m_printerFont)
        choice.printerFont = m_printerFont();
    choice.viewFont = GetPrintFont();
    int screenX = 0, screenY = 0;
    screenDpi(&screenX, &screenY);
    m_font = scaleFontToPrinter(choosePrintFont(choice), printer.logicalDpiY(), screenY);

    const QFontMetrics metrics(m_font, &printer);
    PageGeometry geometry;
    geometry.dpiX = printer.logicalDpiX();
    geometry.dpiY = printer.logicalDpiY();
    geometry.pageWidth = printer.width();
    geometry.pageHeight = printer.height();
    // Qt reports a negative leading for fonts whose lines may overlap; the
    // gap between lines is never less than nothing.
    geometry.lineHeight = metrics.height() + qMax(0, metrics.leading());
    if (geometry.lineHeight <= 0 || geometry.dpiX <= 0 || geometry.dpiY <= 0 || geometry.pageWidth <= 0 ||
        geometry.pageHeight <= 0) {
        m_services.messageBox(translated(kNoMetrics), MsgIcon::Stop, MsgButtons::Ok);
        return false;
    }
    m_ascent = metrics.ascent();
    m_averageCharWidth = metrics.averageCharWidth();
    m_layout = CPageLayout(geometry, setup);

    m_headerText = GetPrintTitle();
    m_headerWidth = metrics.horizontalAdvance(m_headerText);
    m_pages = CPagination(m_layout, GetPrintLineCount(),
                          [this](int line) { return isPageBreakLine(GetPrintLine(line)); });
    return true;
}

void CPrintManager::OnPrint(QPainter &painter, int page)
{
    painter.save();
    painter.setFont(m_font);
    // Cosmetic: one device pixel, as thin as the printer draws.
    painter.setPen(QPen(Qt::black, 0));

    const int right = m_layout.left() + m_layout.printableWidth();
    if (m_layout.header()) {
        painter.drawText(QPoint(m_layout.centredX(m_headerWidth), m_layout.headerY() + m_ascent), m_headerText);
        painter.drawLine(m_layout.left(), m_layout.headerRuleY(), right, m_layout.headerRuleY());
    }
    if (m_layout.footer()) {
        painter.drawLine(m_layout.left(), m_layout.footerRuleY(), right, m_layout.footerRuleY());
        //: the footer of a printed page
        const QString number = QCoreApplication::translate("CPrintManager", "Page %1").arg(page);
        const int width = painter.fontMetrics().horizontalAdvance(number);
        painter.drawText(QPoint(m_layout.centredX(width), m_layout.footerY() + m_ascent), number);
    }
    for (const CPagination::PlacedLine &placed : m_pages.linesOn(page)) {
        const QRect cell(m_layout.left(), placed.y, m_layout.printableWidth(), m_layout.lineHeight());
        PrintLine(painter, placed.line, cell);
    }
    painter.restore();
}

void CPrintManager::PrintLine(QPainter &painter, int line, const QRect &cell)
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(8.0 * qMax(1, m_averageCharWidth));
    painter.drawText(QRectF(cell), GetPrintLine(line), option);
}

void CPrintManager::OnEndPrinting()
{
    // The layout, pages and font stay readable until the next run; the
    // lines do not, since the view may change them once the run is over.
    m_headerText.clear();
    m_pages = CPagination(m_layout, 0, {});
}

bool CPrintManager::print(QPrinter &printer)
{
    if (!OnBeginPrinting(printer))
        return false;

    int first = 1;
    int last = m_pages.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = qMin(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    if (first > last) {
        // Nothing of the range exists; no blank sheet either.
        OnEndPrinting();
        return true;
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        m_services.messageBox(translated(kCannotStart), MsgIcon::Stop, MsgButtons::Ok);
        OnEndPrinting();
        return false;
    }
    const bool backwards = printer.pageOrder() == QPrinter::LastPageFirst;
    // A printer that cannot make copies itself (a PDF file) gets them as
    // whole sets, one after the other.
    const int copies = printer.supportsMultipleCopies() ? 1 : qBound(1, printer.copyCount(), 999);
    bool firstSheet = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = 0; i <= last - first; ++i) {
            if (!firstSheet)
                printer.newPage();
            firstSheet = false;
            OnPrint(painter, backwards ? last - i : first + i);
        }
    }
    painter.end();
    OnEndPrinting();
    return true;
}

void CPrintManager::OnFilePrint()
{
    if (!OnPreparePrinting())
        return;
    QPrinter &target = printer();
    QPrintDialog dialog(&target, dialogParent());
    dialog.setMinMax(1, 9999);
    if (dialog.exec() == QDialog::Accepted)
        print(target);
}

void CPrintManager::OnFilePrintPreview()
{
    if (!OnPreparePrinting())
        return;
    QPrintPreviewDialog preview(&printer(), dialogParent());
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this](QPrinter *pages) { print(*pages); });
    preview.exec();
}

void CPrintManager::OnFilePageSetup()
{
    CPageSetupDialog::run(m_services, dialogParent());
}

bool CPrintManager::onCommand(int id)
{
    switch (id) {
    case Cmd::FilePrint: OnFilePrint(); return true;
    case Cmd::FilePrintPreview: OnFilePrintPreview(); return true;
    case Cmd::FilePageSetup: OnFilePageSetup(); return true;
    default: return false;
    }
}

bool CPrintManager::onUpdateCommand(int id, CommandState &state)
{
    switch (id) {
    case Cmd::FilePrint:
    case Cmd::FilePrintPreview:
    case Cmd::FilePageSetup: state.enabled = true; return true;
    default: return false;
    }
}

void runPrintSetup(QPrinter &printer, QWidget *parent)
{
    QPageSetupDialog dialog(&printer, parent);
    dialog.exec();
}
