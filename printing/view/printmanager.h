#pragma once
// The base of every printable view (directory, text, phone book). A view
// says how many lines it has, what each one is, what title to print and
// which font it shows them in; this class turns that into pages with
// margins, a header (the title over a rule) and a footer (a rule over
// "Page n"), and runs Print, Print Preview and Page Setup for it.
//
// A view derives from its QWidget class and from CPrintManager (which makes
// it the command target of its frame); dialogs it opens are parented to that
// widget. A view with commands of its own passes the ones it does not know
// on to CPrintManager::onCommand and onUpdateCommand. Printing to a PDF file and to a
// printer go through the same print(), so what a test sees in a PDF is what
// paper gets.
#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/commandtarget.h"
#include "printing/model/pagelayout.h"

class QPainter;
class QPrinter;
class SharedPrinter;
class QRect;
class QWidget;
class Services;

class CPrintManager : public CommandTarget {
public:
    explicit CPrintManager(Services &services);
    ~CPrintManager() override;
    CPrintManager(const CPrintManager &) = delete;
    CPrintManager &operator=(const CPrintManager &) = delete;

    // --- What the view supplies ---------------------------------------
    virtual QString GetPrintTitle() const { return {}; }
    virtual int GetPrintLineCount() const { return 0; }
    virtual QString GetPrintLine(int line) const { (void)line; return {}; }
    // Draws one line into its cell (left margin to right margin, one line
    // high). The base draws GetPrintLine(line), with tab stops every eight
    // average character widths.
    virtual void PrintLine(QPainter &painter, int line, const QRect &cell);
    // The view's screen font; printed when the printer font is not used.
    virtual QFont GetPrintFont() const { return QFont(); }
    // False while the document is still arriving: printing then asks first.
    virtual bool IsPrintContentComplete() const { return true; }

    // --- Wiring ---------------------------------------------------------
    // The program's printer, whose settings Print Setup changes for every
    // window. Not owned; without one the view keeps a printer of its own.
    void setPrinter(SharedPrinter *printer) { m_sharedPrinter = printer; }
    QPrinter &printer();
    // The stored printer font, or none when the user has not chosen one.
    using PrinterFontSource = std::function<std::optional<QFont>()>;
    void setPrinterFontSource(PrinterFontSource source) { m_printerFont = std::move(source); }
    // The resolution screen fonts are measured in; by default the view's
    // screen's.
    void setScreenDpi(int dpiX, int dpiY);

    // --- The steps of a run ----------------------------------------------
    // False when the user does not want to print a partial document.
    bool OnPreparePrinting();
    // Reads the page setup, chooses the font and paginates for this printer.
    // False (after telling the user) when the run cannot go on.
    bool OnBeginPrinting(QPrinter &printer);
    // Paints page (1-based) of the current run.
    void OnPrint(QPainter &painter, int page);
    void OnEndPrinting();

    // A whole run: every page, or the printer's page range, painted on the
    // printer. False when it was cancelled or failed.
    bool print(QPrinter &printer);

    // The layout and font of the run in progress or the last one; the pages
    // of the run in progress.
    const CPageLayout &printLayout() const { return m_layout; }
    const CPagination &printPages() const { return m_pages; }
    const QFont &printFont() const { return m_font; }

    // --- Commands: Print, Print Preview, Page Setup -------------------------
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePageSetup();
    bool onCommand(int id) override;
    bool onUpdateCommand(int id, CommandState &state) override;

protected:
    Services &m_services;

private:
    QWidget *dialogParent() const;
    void screenDpi(int *dpiX, int *dpiY) const;

    SharedPrinter *m_sharedPrinter = nullptr;
    std::unique_ptr<QPrinter> m_ownPrinter;
    PrinterFontSource m_printerFont;
    int m_screenDpiX = 0;
    int m_screenDpiY = 0;

    // One run.
    QFont m_font;
    QString m_headerText;
    int m_headerWidth = 0;
    int m_ascent = 0;
    int m_averageCharWidth = 0;
    CPageLayout m_layout;
    CPagination m_pages;
};

// Print Setup: the paper, orientation and margins of the program's printer.
void runPrintSetup(QPrinter &printer, QWidget *parent);
