#include "documents/model/textscroller.h"

#include <algorithm>

void TextScroller::setContent(int lineCount, int longestLine)
{
    m_lineCount = std::max(0, lineCount);
    m_longestLine = std::max(0, longestLine);
}

void TextScroller::setView(int visibleLines, int visibleColumns)
{
    m_visibleLines = std::max(0, visibleLines);
    m_visibleColumns = std::max(0, visibleColumns);
}

void TextScroller::updateBars()
{
    m_vShown = m_lineCount >= m_visibleLines;
    if (m_vShown)
        m_vPos = m_atBottom ? m_lineCount : m_topLine;
    m_hShown = m_longestLine >= m_visibleColumns;
    if (!m_hShown)
        m_hOffset = 0;
}

bool TextScroller::recompute()
{
    if (m_lineCount <= 0) {
        // A cleared text starts again from the top.
        const bool changed = m_topLine != 0 || m_bottomLine != 0 || m_rows != 0;
        m_topLine = m_bottomLine = m_rows = m_vPos = 0;
        m_atBottom = false;
        return changed;
    }
    const int oldTop = m_topLine, oldBottom = m_bottomLine, oldRows = m_rows;
    m_topLine = std::clamp(m_topLine, 0, std::max(0, m_lineCount - m_visibleLines));
    m_atBottom = m_topLine + m_visibleLines >= m_lineCount;
    m_vPos = m_atBottom ? m_lineCount : m_topLine;
    m_bottomLine = std::max(std::min(m_bottomLine, m_lineCount), std::min(m_lineCount, m_topLine + m_visibleLines));
    m_rows = std::min(m_visibleLines, m_bottomLine - m_topLine);
    return oldTop != m_topLine || oldBottom != m_bottomLine || oldRows != m_rows;
}

void TextScroller::scroll(Bar bar, int code, int position)
{
    const bool vertical = bar == Bar::Vertical;
    m_atBottom = m_topLine + m_visibleLines >= m_lineCount;
    const int half = m_visibleColumns / 2;
    const int page = m_visibleLines - 1;
    const int pos = vertical ? m_vPos : m_hOffset;
    const int max = vertical ? m_lineCount : m_longestLine;
    if (max <= 0 || code < LineUp || code > Bottom)
        return;
    // Steps that reach the last page go all the way, so the thumb ends at the end.
    const int lastPage = m_lineCount - m_visibleLines;
    int n = pos;
    switch (code) {
    case LineUp:
        // At the bottom the thumb stands at the line count, a page below the top line.
        n = (vertical && m_atBottom) ? pos - m_visibleLines - 1 : pos - 1;
        break;
    case LineDown:
        n = pos + 1;
        if (vertical && n >= lastPage)
            n = max;
        break;
    case PageUp: n = vertical ? (m_atBottom ? pos - 2 * page : pos - page) : pos - half; break;
    case PageDown:
        n = vertical ? pos + page : pos + half;
        if (vertical && n >= lastPage)
            n = max;
        break;
    case ThumbPosition:
    case ThumbTrack: n = position; break;
    case Top:
        m_atBottom = false;
        n = 0;
        break;
    case Bottom:
        m_atBottom = true;
        n = vertical ? max : max - half;
        break;
    }
    n = std::clamp(n, 0, max);
    if (n != pos) {
        if (vertical)
            m_topLine = m_vPos = n;
        else
            m_hOffset = n;
    }
    recompute();
}
