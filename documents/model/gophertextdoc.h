#pragma once
// A text window's document: the received bytes cut into lines (kept as
// bytes), the marked range (the view only draws it and turns the mouse into
// calls here), and the commands that work on the text: Save, Copy, Find and
// Find again, Reload.
#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include "core/tarnwickdoc.h"
#include "documents/model/textlinestore.h"
#include "documents/model/textrange.h"

struct TextMatch {
    int line = 0;
    int start = 0;   // columns, end exclusive
    int end = 0;
};

// What the document tells its views.
struct TextLinesChanged {};   // new text, or cleared
struct TextMatchFound {   // already marked; the views scroll to it
    TextMatch match;
};
struct TextComplete {};       // the transfer has ended

// The lines of a text as they arrive. Complete lines are cut off the front
// of the pending text; what has no line end yet waits for the next chunk, and
// is the last line when the reply ends without one.
class CQTextDoc {
    Q_DECLARE_TR_FUNCTIONS(CQTextDoc)

public:
    // A text keeps this many lines and this many bytes of them; what comes
    // after is dropped and the text is cut off there. Books and archives
    // run to millions of lines.
    static constexpr qsizetype DefaultMaxLines = 10'000'000;
    static constexpr qsizetype DefaultMaxBytes = qsizetype(1) << 30;
    static qsizetype maxLines();
    static qsizetype maxBytes();
    // Smaller limits, for tests that would otherwise send gigabytes; 0 or
    // less restores the default.
    static void setLimits(qsizetype lines, qsizetype bytes);
    // A line longer than this keeps its beginning; the rest up to its line
    // end is dropped, so a server that never ends a line cannot fill memory.
    static constexpr qsizetype MaxLineLength = 64 * 1024;

    // Whether a line holding a single period can be the end line. It is
    // only when the reply ends right after it: servers send such lines
    // unescaped in the middle of poems and listings. A reply whose length
    // or close ends it has no end line at all.
    void setEndLineMayEnd(bool may) { m_endLineMayEnd = may; }
    void append(QByteArrayView chunk);
    QByteArray line(qsizetype i) const { return i < m_lineCount ? m_lines.at(i) : QByteArray(); }
    int lineCount() const { return m_lineCount; }
    int longestLine() const { return m_longestLine; }
    // The text reached its limits: nothing more is kept.
    bool overflow() const { return m_overflow; }
    // The limits were reached during the last append.
    bool overflowedNow() const { return m_overflowedNow; }
    const QByteArray &pending() const { return m_pending; }
    // The reply has ended: a held period line was its end line, the pending
    // text is the last line, and the store gives back its spare room.
    void finishLines();
    void clear();
    // What the limit's message and status say.
    static QString limitText();

private:
    // Stores the ended lines at the front of the text; returns how much of it they took.
    qsizetype addText(QByteArrayView text);
    // False when the line would pass the limits (the text is cut off).
    bool storeLine(QByteArrayView taken);
    void capPending();
    void overflowNow();

    int m_lineCount = 0;
    int m_longestLine = 0;
    qsizetype m_bytes = 0;
    bool m_overflow = false;
    bool m_overflowedNow = false;
    bool m_endLineMayEnd = true;
    // A period line that nothing has followed yet.
    bool m_heldEndLine = false;
    bool m_finished = false;
    // Dropping the tail of an over-long line until its line end arrives.
    bool m_skipping = false;
    TextLineStore m_lines;
    QByteArray m_pending;
};

class CGopherTextDoc : public CTarnwickDoc {
    Q_DECLARE_TR_FUNCTIONS(CGopherTextDoc)

public:
    explicit CGopherTextDoc(Services &services);

    // --- The text ---------------------------------------------------------
    int lineCount() const { return m_text.lineCount(); }
    int longestLine() const { return m_text.longestLine(); }
    QByteArray line(int i) const { return m_text.line(i); }
    // The line as a person reads it; columns count its characters.
    QString lineText(int i) const;
    bool isComplete() const { return m_completed; }
    const CQTextDoc &text() const { return m_text; }

    // --- The marked range; the view turns the mouse into these calls ----------
    const TextSelection &selection() const { return m_selection; }
    int selectionMode() const { return m_selection.mode(); }
    void setSelectionMode(int mode) { m_selection.setMode(mode); }
    // While marking: where it started and where the pointer is; once marked,
    // the first position and the one just after the range.
    TextPosition selectionStart() const { return m_selection.anchor(); }
    TextPosition selectionEnd() const { return m_selection.movingEnd(); }
    void setSelection(TextPosition start, TextPosition end) { m_selection.setEnds(start, end); }
    void beginMarking(TextPosition at) { m_selection.begin(at); }
    bool extendMarking(TextPosition at) { return m_selection.moveTo(at); }
    // True when a range is marked; a click that never moved marks nothing.
    bool finishMarking() { return m_selection.finish(); }
    void markRange(TextPosition start, TextPosition end) { m_selection.mark(start, end); }
    void clearMarking() { m_selection.clear(); }
    int findLine() const { return m_findLine; }

    // --- What Save, Copy and Print take -----------------------------------------
    // The marked range cut at its columns, every line when nothing is marked,
    // nothing while marking is under way.
    int rangeLineCount() const;
    QByteArray rangeLine(int i) const;
    // Whether line i of the range is written with a line end: all but the
    // last of a marked range are, every line of the whole text is.
    bool rangeLineEnds(int i) const;
    QString rangeLineText(int i) const;
    QList<QByteArray> markedLines() const;

    // --- Hooks and commands --------------------------------------------------
    void FindText(const QString &pattern, bool down, bool matchCase, bool wholeWord) override;
    bool CanFind() const override { return true; }
    void deleteContents() override;
    bool onCommand(int id) override;

    void OnFileSave();
    void OnEditCopy();

protected:
    void ProcessData() override;
    // The lines are cut from the chunk where it lies: a long text is not
    // copied once more on its way in.
    bool TakesChunks() const override { return true; }
    void ProcessChunk(QByteArrayView chunk) override;
    void TransferComplete() override;
    void OnUpdateSave(CommandState &state) override;
    void OnUpdateCopy(CommandState &state) override;
    void OnUpdateReload(CommandState &state) override;
    bool ShowsServerText() const override { return true; }

private:
    void receivedStatus();
    // Line i of the range: which line of the text, and which of its columns.
    std::pair<int, ColumnSpan> rangePart(int i) const;
    void writeError(const QString &path, int error);

    CQTextDoc m_text;
    TextSelection m_selection;
    int m_findLine = 0;
};

// Cuts a line by columns of its displayed text, keeping its bytes; end -1
// runs to the end of the line.
QByteArray textColumns(const QByteArray &line, int start, int end = -1, const TextEncoding &encoding = {});
// The same cut of the displayed text.
QString textColumns(const QString &text, ColumnSpan span);
