#pragma once
// Where things go on a printed page: margins, header and footer, and which
// lines land on which page. Plain arithmetic on printer pixels, so that the
// print run, the preview and the tests all see the same pages.
#include <QList>
#include <QString>
#include <functional>

class SettingsAccess;

// The user's page setup: margins in inches and the header and footer
// switches. Margins are single precision because that is the precision the
// pixel arithmetic truncates at; doubles would move some margins by a pixel.
struct PageSetup {
    float left = 1.0f;
    float right = 1.0f;
    float top = 1.0f;
    float bottom = 1.0f;
    bool header = true;
    bool footer = true;

    static PageSetup read(const SettingsAccess &settings);
    void write(SettingsAccess &settings) const;
};

// What the printer reports: its resolution, the printable area of the
// paper in pixels, and the line height of the printing font (text height
// plus external leading).
struct PageGeometry {
    int dpiX = 0;
    int dpiY = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    int lineHeight = 0;
};

class CPageLayout {
public:
    CPageLayout() = default;
    CPageLayout(const PageGeometry &geometry, const PageSetup &setup);

    int left() const { return m_left; }
    int top() const { return m_top; }
    int printableWidth() const { return m_printableWidth; }
    // Already reduced by the room the footer takes.
    int printableHeight() const { return m_printableHeight; }
    int lineHeight() const { return m_lineHeight; }
    int pageWidth() const { return m_pageWidth; }
    int pageHeight() const { return m_pageHeight; }
    bool header() const { return m_header; }
    bool footer() const { return m_footer; }

    // Distance of the first line below the top margin: the header's title
    // and rule take three lines.
    int bodyOffset() const { return m_header ? 3 * m_lineHeight : 0; }
    // Left edge of a text of that width centred between the margins.
    int centredX(int textWidth) const { return m_left + (m_printableWidth - textWidth) / 2; }
    int headerY() const { return m_top; }
    int headerRuleY() const { return m_top + 3 * m_lineHeight / 2; }
    int footerY() const { return m_footerY; }
    int footerRuleY() const { return m_footerY - m_lineHeight; }

    // How many lines a page holds when none of them breaks the page; never
    // less than one, because a page ends only after a line is printed.
    int linesPerPage() const;

private:
    int m_left = 0;
    int m_top = 0;
    int m_printableWidth = 0;
    int m_printableHeight = 0;
    int m_lineHeight = 0;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    int m_footerY = 0;
    bool m_header = true;
    bool m_footer = true;
};

// A line that begins with a form feed ends its page; it is not printed and
// the next page starts after it. A form feed further into a line is just a
// character of the line.
bool isPageBreakLine(const QString &line);

// The pages of a run: the first line of every page, worked out in one pass
// so that any page can be painted again (preview going back, a page range)
// from the same line.
class CPagination {
public:
    using PageBreakTest = std::function<bool(int line)>;

    struct PlacedLine {
        int line;
        int y;   // top of the line's text cell, in page pixels
    };

    CPagination() = default;
    CPagination(const CPageLayout &layout, int lineCount, const PageBreakTest &isPageBreak);

    // At least one: an empty view still prints a page with its header.
    int pageCount() const { return int(m_firstLines.size()); }
    // page is 1-based.
    int firstLine(int page) const { return m_firstLines.value(page - 1, m_lineCount); }
    // The lines printed on a page, where they go.
    QList<PlacedLine> linesOn(int page) const;

private:
    CPageLayout m_layout;
    int m_lineCount = 0;
    PageBreakTest m_isPageBreak;
    QList<int> m_firstLines;
};
