#include "documents/view/textviewaccessible.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <algorithm>

#include "documents/model/gophertextdoc.h"
#include "documents/model/textwords.h"
#include "documents/view/gophertextview.h"

CTextViewAccessible::CTextViewAccessible(CGopherTextView *view) : QAccessibleWidget(view, QAccessible::EditableText) {}

QAccessibleInterface *CTextViewAccessible::create(const QString &className, QObject *object)
{
    if (className == QLatin1String("CGopherTextView") && object && object->isWidgetType())
        return new CTextViewAccessible(static_cast<CGopherTextView *>(object));
    return nullptr;
}

CGopherTextView *CTextViewAccessible::view() const { return static_cast<CGopherTextView *>(widget()); }

void *CTextViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString CTextViewAccessible::text(QAccessible::Text t) const
{
    const QString own = QAccessibleWidget::text(t);
    if (!own.isEmpty())
        return own;
    switch (t) {
    case QAccessible::Name: return view()->GetPrintTitle();
    case QAccessible::Description: return QCoreApplication::translate("CTextViewAccessible", "Text, %1 lines").arg(view()->scroller().lineCount());
    case QAccessible::Value: return text(0, characterCount());
    default: return {};
    }
}

QAccessible::State CTextViewAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    s.editable = false;
    return s;
}

// --- The window --------------------------------------------------------------------

int CTextViewAccessible::windowStart(int topLine)
{
    return qMax(0, (topLine / WindowStep - 1) * WindowStep);
}

int CTextViewAccessible::firstLine() const
{
    refresh();
    return m_first;
}

void CTextViewAccessible::refresh() const
{
    const CGopherTextDoc *doc = view()->document();
    const int first = windowStart(view()->topLine());
    const quint64 generation = view()->textGeneration();
    if (first == m_first && generation == m_generation)
        return;
    m_first = first;
    m_generation = generation;
    m_lines.clear();
    const int count = doc ? doc->lineCount() : 0;
    m_starts.clear();
    qsizetype total = 0;
    for (int line = first; line < count && line - first < WindowLines && total < WindowCharacters; ++line) {
        if (!m_lines.empty())
            ++total;   // the line end before this line
        QString text = doc->lineText(line);
        text.truncate(qMin<qsizetype>(text.size(), WindowCharacters));
        m_starts.push_back(int(total));
        total += text.size();
        m_lines.push_back(std::move(text));
    }
    m_starts.push_back(int(total));
}

int CTextViewAccessible::characterCount() const
{
    refresh();
    return m_starts.back();
}

int CTextViewAccessible::lineAt(int offset) const
{
    // The last line whose start is at or before the offset.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end() - 1, offset);
    return int(qMax<qsizetype>(0, after - m_starts.begin() - 1));
}

int CTextViewAccessible::offsetOf(TextPosition position) const
{
    refresh();
    const int index = position.line - m_first;
    if (m_lines.empty() || index < 0)
        return 0;
    if (index >= int(m_lines.size()))
        return m_starts.back();
    const int length = int(m_lines[size_t(index)].size());
    return m_starts[size_t(index)] + qBound(0, position.column, length);
}

TextPosition CTextViewAccessible::positionOf(int offset) const
{
    refresh();
    if (m_lines.empty())
        return {0, m_first};
    offset = qBound(0, offset, m_starts.back());
    const int index = lineAt(offset);
    const int length = int(m_lines[size_t(index)].size());
    return {qMin(offset - m_starts[size_t(index)], length), m_first + index};
}

QString CTextViewAccessible::text(int startOffset, int endOffset) const
{
    refresh();
    const int count = m_starts.back();
    startOffset = qBound(0, startOffset, count);
    endOffset = qBound(startOffset, endOffset, count);
    if (startOffset == endOffset)
        return {};
    QString result;
    result.reserve(endOffset - startOffset);
    for (int index = lineAt(startOffset); index < int(m_lines.size()); ++index) {
        const int lineStart = m_starts[size_t(index)];
        if (lineStart >= endOffset)
            break;
        const QString &line = m_lines[size_t(index)];
        const int from = qMax(0, startOffset - lineStart);
        const int to = qMin<int>(int(line.size()), endOffset - lineStart);
        if (from < to)
            result += QStringView(line).mid(from, to - from);
        // The line end lies just past the line's characters.
        const int lineEnd = lineStart + int(line.size());
        if (index + 1 < int(m_lines.size()) && lineEnd >= startOffset && lineEnd < endOffset)
            result += QLatin1Char('\n');
    }
    return result;
}

QString CTextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                          int *endOffset) const
{
    refresh();
    const int count = m_starts.back();
    *startOffset = *endOffset = -1;
    if (offset < 0 || offset > count || m_lines.empty())
        return {};
    if (boundaryType == QAccessible::NoBoundary) {
        *startOffset = 0;
        *endOffset = count;
        return text(0, count);
    }
    const int index = lineAt(offset);
    const QString &line = m_lines[size_t(index)];
    const int lineStart = m_starts[size_t(index)];
    const int column = offset - lineStart;
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        if (offset >= count)
            return {};
        *startOffset = offset;
        *endOffset = offset + 1;
        return text(offset, offset + 1);
    case QAccessible::WordBoundary: {
        const std::optional<ColumnSpan> word = wordAt(line, column);
        if (word && word->from <= column && column < word->to) {
            *startOffset = lineStart + word->from;
            *endOffset = lineStart + word->to;
        } else {
            // Between words: the blank run up to the next word.
            *startOffset = *endOffset = offset;
        }
        return text(*startOffset, *endOffset);
    }
    default: {
        // Lines, sentences and paragraphs are all the text's lines, the line end included.
        *startOffset = lineStart;
        *endOffset = qMin(count, lineStart + int(line.size()) + 1);
        return text(*startOffset, *endOffset);
    }
    }
}

QString CTextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int *startOffset, int *endOffset) const
{
    int start = 0, end = 0;
    textAtOffset(offset, boundaryType, &start, &end);
    *startOffset = *endOffset = -1;
    if (start <= 0)
        return {};
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString CTextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int *startOffset, int *endOffset) const
{
    int start = 0, end = 0;
    textAtOffset(offset, boundaryType, &start, &end);
    *startOffset = *endOffset = -1;
    if (end < 0 || end >= characterCount() || end <= offset)
        return {};
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

// --- Selection and position -----------------------------------------------------------

int CTextViewAccessible::selectionCount() const
{
    const CGopherTextDoc *doc = view()->document();
    if (!doc || doc->selectionMode() == SelectionMode::None)
        return 0;
    int start = 0, end = 0;
    selection(0, &start, &end);
    return start < end ? 1 : 0;
}

void CTextViewAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const CGopherTextDoc *doc = view()->document();
    if (selectionIndex != 0 || !doc || doc->selectionMode() == SelectionMode::None)
        return;
    TextPosition first = doc->selectionStart();
    TextPosition last = doc->selectionEnd();
    if (last.before(first))
        std::swap(first, last);
    *startOffset = offsetOf(first);
    *endOffset = offsetOf(last);
}

void CTextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    if (endOffset < startOffset)
        std::swap(startOffset, endOffset);
    view()->markRange(positionOf(startOffset), positionOf(endOffset));
}

void CTextViewAccessible::addSelection(int startOffset, int endOffset)
{
    // One range at most: a new one takes the old one's place.
    setSelection(0, startOffset, endOffset);
}

void CTextViewAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        view()->clearMarkingFromOutside();
}

// The view has no caret; reading starts at the top line in view.
int CTextViewAccessible::cursorPosition() const { return offsetOf({0, view()->topLine()}); }

void CTextViewAccessible::setCursorPosition(int position)
{
    view()->scrollStep(Qt::Vertical, CGopherTextView::ThumbPosition, positionOf(position).line);
}

QRect CTextViewAccessible::characterRect(int offset) const
{
    const QRect cell = view()->cellRect(positionOf(offset));
    return QRect(view()->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

int CTextViewAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = view()->viewport()->mapFromGlobal(point);
    if (!view()->viewport()->rect().contains(local))
        return -1;
    return offsetOf(view()->hitTest(local));
}

void CTextViewAccessible::scrollToSubstring(int startIndex, int)
{
    setCursorPosition(startIndex);
}

QString CTextViewAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One font and colour for the whole text.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
