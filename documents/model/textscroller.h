#pragma once
// The scrolling arithmetic of a text window, apart from any widget: which
// line is on top, how many rows are drawn, which scroll bars are needed and
// where their thumbs sit. Lines scroll one by one, columns likewise.
//
// The vertical bar runs from 0 to the line count, and its thumb sits at the
// line count whenever the last line is in view; so the steps up from the
// bottom start from the line count, not from the top line.
class TextScroller {
public:
    enum Code : int { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom };
    enum class Bar { Vertical, Horizontal };

    // What the document holds: its lines and the length of the longest.
    void setContent(int lineCount, int longestLine);
    // What fits: whole lines and whole columns.
    void setView(int visibleLines, int visibleColumns);

    // Which bars the text needs; the horizontal offset goes back to 0 with its bar.
    void updateBars();
    // Keeps the top line in range and notes how far the text has been shown;
    // true when what is drawn changed (top line, bottom line or rows).
    bool recompute();
    // One step of a bar by its code; `position` is the thumb's for the thumb codes.
    void scroll(Bar bar, int code, int position = 0);

    int topLine() const { return m_topLine; }
    // The highest line any layout has reached so far.
    int bottomLine() const { return m_bottomLine; }
    // Rows drawn after the first one (a partly visible last row included).
    int rows() const { return m_rows; }
    int horizontalOffset() const { return m_hOffset; }
    int lineCount() const { return m_lineCount; }
    int longestLine() const { return m_longestLine; }
    int visibleLines() const { return m_visibleLines; }
    int visibleColumns() const { return m_visibleColumns; }
    bool atBottom() const { return m_atBottom; }

    bool verticalBarShown() const { return m_vShown; }
    bool horizontalBarShown() const { return m_hShown; }
    // The bars' ranges start at 0.
    int verticalMaximum() const { return m_lineCount; }
    int horizontalMaximum() const { return m_longestLine; }
    int verticalPosition() const { return m_vPos; }
    int horizontalPosition() const { return m_hOffset; }

private:
    int m_topLine = 0;
    int m_bottomLine = 0;
    int m_lineCount = 0;
    int m_visibleLines = 0;
    int m_longestLine = 0;
    int m_visibleColumns = 0;
    int m_rows = 0;
    int m_hOffset = 0;
    int m_vPos = 0;
    bool m_vShown = false;
    bool m_hShown = false;
    bool m_atBottom = false;
};
