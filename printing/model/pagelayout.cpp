#include "printing/model/pagelayout.h"

#include <algorithm>
#include <cmath>

#include "core/settingkeys.h"
#include "core/settingsaccess.h"

PageSetup PageSetup::read(const SettingsAccess &settings)
{
    PageSetup setup;
    setup.left = float(settings.readNumber(Sect::PrinterSetup, Key::LeftMargin, Default::Margin));
    setup.right = float(settings.readNumber(Sect::PrinterSetup, Key::RightMargin, Default::Margin));
    setup.top = float(settings.readNumber(Sect::PrinterSetup, Key::TopMargin, Default::Margin));
    setup.bottom = float(settings.readNumber(Sect::PrinterSetup, Key::BottomMargin, Default::Margin));
    setup.header = settings.readFlag(Sect::PrinterSetup, Key::PrintHeader, Default::PrintHeader);
    setup.footer = settings.readFlag(Sect::PrinterSetup, Key::PrintFooter, Default::PrintFooter);
    return setup;
}

void PageSetup::write(SettingsAccess &settings) const
{
    settings.writeNumber(Sect::PrinterSetup, Key::LeftMargin, left);
    settings.writeNumber(Sect::PrinterSetup, Key::RightMargin, right);
    settings.writeNumber(Sect::PrinterSetup, Key::TopMargin, top);
    settings.writeNumber(Sect::PrinterSetup, Key::BottomMargin, bottom);
    settings.writeFlag(Sect::PrinterSetup, Key::PrintHeader, header);
    settings.writeFlag(Sect::PrinterSetup, Key::PrintFooter, footer);
}

namespace {

// Truncation toward zero of a float product, as the pixel positions are
// defined. Out-of-range products (absurd margins) are clamped rather than
// left undefined.
int pixels(float inches, int dpi)
{
    const float product = inches * float(dpi);
    if (std::isnan(product))
        return 0;
    return int(std::clamp(product, -1e9f, 1e9f));
}

} // namespace

CPageLayout::CPageLayout(const PageGeometry &geometry, const PageSetup &setup)
    : m_left(pixels(setup.left, geometry.dpiX)), m_top(pixels(setup.top, geometry.dpiY)),
      m_printableWidth(geometry.pageWidth - pixels(setup.left + setup.right, geometry.dpiX)),
      m_printableHeight(geometry.pageHeight - pixels(setup.top + setup.bottom, geometry.dpiY)),
      m_lineHeight(geometry.lineHeight), m_pageWidth(geometry.pageWidth), m_pageHeight(geometry.pageHeight),
      m_header(setup.header), m_footer(setup.footer)
{
    if (m_footer) {
        // A blank line, the rule, a blank line and the page number.
        m_printableHeight -= 4 * m_lineHeight;
        m_footerY = geometry.pageHeight - pixels(setup.bottom, geometry.dpiY) - m_lineHeight;
    }
}

int CPageLayout::linesPerPage() const
{
    if (m_lineHeight <= 0)
        return 1;
    const int room = m_printableHeight - bodyOffset();
    if (room <= m_lineHeight)
        return 1;
    return (room + m_lineHeight - 1) / m_lineHeight;
}

bool isPageBreakLine(const QString &line)
{
    return !line.isEmpty() && line.front() == QChar(12);
}

CPagination::CPagination(const CPageLayout &layout, int lineCount, const PageBreakTest &isPageBreak)
    : m_layout(layout), m_lineCount(qMax(0, lineCount)), m_isPageBreak(isPageBreak)
{
    // Every page takes at least one line, so this ends after at most
    // lineCount pages whatever the margins.
    int line = 0;
    do {
        m_firstLines.append(line);
        int y = m_layout.bodyOffset();
        while (line < m_lineCount) {
            const bool pageBreak = m_isPageBreak && m_isPageBreak(line);
            ++line;
            if (pageBreak)
                break;
            y += m_layout.lineHeight();
            if (y >= m_layout.printableHeight())
                break;
        }
    } while (line < m_lineCount);
}

QList<CPagination::PlacedLine> CPagination::linesOn(int page) const
{
    QList<PlacedLine> placed;
    if (page < 1 || page > pageCount())
        return placed;
    int y = m_layout.bodyOffset();
    for (int line = firstLine(page); line < m_lineCount; ++line) {
        if (m_isPageBreak && m_isPageBreak(line))
            break;
        placed.append({line, m_layout.top() + y});
        y += m_layout.lineHeight();
        if (y >= m_layout.printableHeight())
            break;
    }
    return placed;
}
