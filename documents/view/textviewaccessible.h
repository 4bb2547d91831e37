#pragma once
// What assistive technology reads of a text window. A text may run to ten
// million lines, so the text offered is a window of lines around the top
// line in view, never the whole text: it starts a little above the top line
// (on a multiple of WindowStep, so scrolling a line does not move it) and
// holds at most WindowLines lines and about WindowCharacters characters.
// Offsets count characters from the window's first line, each line followed
// by one '\n' but the last; moving the window is announced as new text.
// Every call decodes at most the lines of the window.
#include <QAccessibleWidget>
#include <vector>

#include "documents/model/textrange.h"

class CGopherTextView;

class CTextViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    static constexpr int WindowStep = 256;
    static constexpr int WindowLines = 4096;
    static constexpr qsizetype WindowCharacters = qsizetype(1) << 20;

    explicit CTextViewAccessible(CGopherTextView *view);
    // For QAccessible::installFactory.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    // --- QAccessibleTextInterface ------------------------------------------------
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // The first line of the window for a top line.
    static int windowStart(int topLine);
    int firstLine() const;
    int offsetOf(TextPosition position) const;
    TextPosition positionOf(int offset) const;

private:
    CGopherTextView *view() const;
    // Decodes the window's lines again when the text or the top line moved it.
    void refresh() const;
    int lineAt(int offset) const;   // index into the window

    mutable int m_first = -1;
    mutable quint64 m_generation = ~quint64(0);
    mutable std::vector<QString> m_lines;
    // Offset of each line of the window, and one past the end.
    mutable std::vector<int> m_starts;
};
