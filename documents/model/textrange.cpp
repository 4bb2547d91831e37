#include "documents/model/textrange.h"

std::optional<ColumnSpan> rangeColumns(TextPosition first, TextPosition last, int line)
{
    if (line < first.line || line > last.line)
        return std::nullopt;
    ColumnSpan span;
    if (line == first.line)
        span.from = first.column;
    if (line == last.line)
        span.to = last.column;
    return span;
}

void TextSelection::begin(TextPosition at)
{
    m_mode = SelectionMode::Marking;
    m_anchor = m_movingEnd = at;
}

bool TextSelection::moveTo(TextPosition at)
{
    if (at == m_movingEnd)
        return false;
    m_movingEnd = at;
    return true;
}

bool TextSelection::finish()
{
    if (m_movingEnd == m_anchor) {
        m_mode = SelectionMode::None;
        return false;
    }
    mark(m_anchor, m_movingEnd);
    return true;
}

void TextSelection::mark(TextPosition start, TextPosition end)
{
    m_mode = SelectionMode::Marked;
    m_anchor = start.before(end) ? start : end;
    m_movingEnd = start.before(end) ? end : start;
}

std::optional<ColumnSpan> TextSelection::columnsOf(int line) const
{
    if (m_mode == SelectionMode::None)
        return std::nullopt;
    return rangeColumns(first(), last(), line);
}
