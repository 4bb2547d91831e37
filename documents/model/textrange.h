#pragma once
// Positions in a text and the marked range: where marking started, where its
// other end is, and which columns of each line lie inside it. Painting,
// Save, Copy and printing all cut lines by the same rule.
#include <optional>

struct TextPosition {
    int column = 0;
    int line = 0;
    friend bool operator==(const TextPosition &, const TextPosition &) = default;
    // Document order: earlier line, or same line and smaller column.
    bool before(const TextPosition &other) const
    {
        return line < other.line || (line == other.line && column < other.column);
    }
};

namespace SelectionMode {
enum : int { None = 0, Marking = 1, Marked = 2 };
}

// Columns of one line, end exclusive; an end of -1 runs to the end of the line.
struct ColumnSpan {
    int from = 0;
    int to = -1;
    friend bool operator==(const ColumnSpan &, const ColumnSpan &) = default;
};

// The columns of `line` inside the range from `first` to `last` (document
// order, last exclusive): the whole line between them, its tail on the first
// line, its head on the last, the middle when both are one line; nothing for
// a line outside.
std::optional<ColumnSpan> rangeColumns(TextPosition first, TextPosition last, int line);

// What is marked in a text: nothing, a range being marked (from where the
// mouse button went down to where the pointer is now), or a marked range
// whose ends are kept in document order.
class TextSelection {
public:
    int mode() const { return m_mode; }
    TextPosition anchor() const { return m_anchor; }
    TextPosition movingEnd() const { return m_movingEnd; }
    TextPosition first() const { return m_movingEnd.before(m_anchor) ? m_movingEnd : m_anchor; }
    TextPosition last() const { return m_movingEnd.before(m_anchor) ? m_anchor : m_movingEnd; }

    void clear() { m_mode = SelectionMode::None; }
    // Marking starts with both ends at one place.
    void begin(TextPosition at);
    // Moves the other end; true when it moved.
    bool moveTo(TextPosition at);
    // Marking ends: a range when the ends differ (true), else nothing (false).
    bool finish();
    // A whole range at once (a word, a search match), in either order.
    void mark(TextPosition start, TextPosition end);

    // The plain setters, for whoever keeps its own ends in order.
    void setMode(int mode) { m_mode = mode; }
    void setEnds(TextPosition anchor, TextPosition movingEnd) { m_anchor = anchor, m_movingEnd = movingEnd; }

    // The columns of `line` that are marked or being marked.
    std::optional<ColumnSpan> columnsOf(int line) const;

private:
    int m_mode = SelectionMode::None;
    TextPosition m_anchor;
    TextPosition m_movingEnd;
};
