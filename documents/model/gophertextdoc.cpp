#include "documents/model/gophertextdoc.h"

#include "core/commandids.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/text.h"
#include "documents/model/textshortname.h"
#include "platform/fileerrors.h"
#include "platform/filewriter.h"
#include "resources/stringtable.h"
#include "services/model/boolsearch.h"

#include <QLocale>
#include <cstring>
#include <utility>

namespace {

constexpr char CtrlZ = 26;
constexpr char FormFeed = 12;

qsizetype find(QByteArrayView text, qsizetype from, char c)
{
    if (from >= text.size())
        return -1;
    const void *hit = std::memchr(text.data() + from, c, size_t(text.size() - from));
    return hit ? static_cast<const char *>(hit) - text.data() : -1;
}

// The next CR, LF or form feed of a text. Each kind is looked for with
// memchr and remembered until it is passed, so the whole text costs one
// pass per kind, however its lines end.
class LineEndFinder {
public:
    explicit LineEndFinder(QByteArrayView text) : m_text(text) {}

    qsizetype next(qsizetype from)
    {
        qsizetype first = -1;
        for (int k = 0; k < 3; ++k) {
            if (m_next[k] != None && m_next[k] < from)
                m_next[k] = find(m_text, from, Ends[k]);
            if (m_next[k] >= 0 && (first < 0 || m_next[k] < first))
                first = m_next[k];
        }
        return first;
    }

private:
    static constexpr char Ends[3] = {'\r', '\n', FormFeed};
    static constexpr qsizetype None = -1;   // this kind no longer occurs
    QByteArrayView m_text;
    qsizetype m_next[3] = {-2, -2, -2};     // -2: not looked for yet
};

qsizetype firstLineEnd(QByteArrayView text, qsizetype from) { return LineEndFinder(text).next(from); }

} // namespace

// --- CQTextDoc ---------------------------------------------------------------

namespace {
qsizetype g_maxLines = CQTextDoc::DefaultMaxLines;
qsizetype g_maxBytes = CQTextDoc::DefaultMaxBytes;
} // namespace

qsizetype CQTextDoc::maxLines() { return g_maxLines; }
qsizetype CQTextDoc::maxBytes() { return g_maxBytes; }

void CQTextDoc::setLimits(qsizetype lines, qsizetype bytes)
{
    g_maxLines = lines > 0 ? qMin(lines, DefaultMaxLines) : DefaultMaxLines;
    g_maxBytes = bytes > 0 ? qMin(bytes, DefaultMaxBytes) : DefaultMaxBytes;
}

QString CQTextDoc::limitText()
{
    const QLocale english(QLocale::English);
    const QString size = g_maxBytes % (qsizetype(1) << 30) == 0
                             ? tr("%1 GiB").arg(g_maxBytes >> 30)
                             : tr("%1 bytes").arg(english.toString(qlonglong(g_maxBytes)));
    return tr("This implementation handles files of up to %1 lines and %2")
        .arg(english.toString(qlonglong(g_maxLines)), size);
}

void CQTextDoc::append(QByteArrayView chunk)
{
    m_overflowedNow = false;
    if (m_overflow || m_finished || chunk.isEmpty())
        return;
    if (m_heldEndLine) {
        // More came after it: the period line was text.
        m_heldEndLine = false;
        if (!storeLine(".")) {
            overflowNow();
            return;
        }
    }
    if (m_skipping) {
        const qsizetype end = firstLineEnd(chunk, 0);
        if (end < 0)
            return;
        chunk = chunk.sliced(end);
        m_skipping = false;
    }
    if (m_pending.isEmpty()) {
        // Lines are cut straight from the chunk; only an unended tail is copied.
        const qsizetype used = addText(chunk);
        if (!m_overflow)
            m_pending = chunk.sliced(used).toByteArray();
    } else {
        m_pending.append(chunk);
        const qsizetype used = addText(m_pending);
        // Once per chunk, so a chunk of many lines costs one move, not one per line.
        if (!m_overflow)
            m_pending.remove(0, used);
    }
    capPending();
}

qsizetype CQTextDoc::addText(QByteArrayView pending)
{
    LineEndFinder lineEnds(pending);
    qsizetype pos = 0;
    for (;;) {
        const qsizetype a = lineEnds.next(pos);
        if (a < 0)
            break;
        qsizetype next = a + 1;
        if (pending[a] == '\r') {
            // It may be the first half of CR LF.
            if (a == pending.size() - 1)
                break;
            if (pending[a + 1] == '\n')
                next = a + 2;
        }
        QByteArrayView taken = pending.sliced(pos, a - pos);
        pos = next;
        const qsizetype eof = taken.indexOf(CtrlZ);
        if (eof >= 0)
            taken = taken.first(eof);
        if (taken == "." && m_endLineMayEnd && pos == pending.size()) {
            // The end line, unless more follows.
            m_heldEndLine = true;
            break;
        }
        if (!storeLine(taken)) {
            overflowNow();
            return pos;
        }
    }
    return pos;
}

bool CQTextDoc::storeLine(QByteArrayView taken)
{
    const QByteArrayView line = taken.first(qMin(taken.size(), MaxLineLength));
    if (m_lineCount >= g_maxLines || m_bytes + line.size() > g_maxBytes)
        return false;
    m_lines.append(line);
    ++m_lineCount;
    m_bytes += line.size();
    m_longestLine = qMax(m_longestLine, int(line.size()));
    return true;
}

void CQTextDoc::overflowNow()
{
    m_overflow = m_overflowedNow = true;
    m_heldEndLine = m_skipping = false;
    m_pending.clear();
    m_pending.squeeze();
}

void CQTextDoc::capPending()
{
    if (m_overflow || m_pending.size() <= MaxLineLength)
        return;
    if (m_pending.endsWith('\r')) {
        // The CR still ends the line; only the middle goes.
        m_pending.truncate(MaxLineLength);
        m_pending.append('\r');
        return;
    }
    m_pending.truncate(MaxLineLength);
    m_skipping = true;
}

void CQTextDoc::finishLines()
{
    if (m_finished)
        return;
    m_finished = true;
    m_heldEndLine = false;   // nothing followed it: the end line
    m_skipping = false;
    if (!m_overflow && !m_pending.isEmpty()) {
        // The last line came without its line end (a lone CR at the very
        // end is one); it is kept like any other.
        QByteArrayView last(m_pending);
        if (last.endsWith('\r'))
            last.chop(1);
        const qsizetype eof = last.indexOf(CtrlZ);
        // A DOS end-of-file mark after the last line end is no line.
        const bool eofMarkOnly = eof == 0 && !m_pending.endsWith('\r');
        if (eof >= 0)
            last = last.first(eof);
        if (!eofMarkOnly && !(last == "." && m_endLineMayEnd) && !storeLine(last))
            overflowNow();
    }
    m_pending.clear();
    m_pending.squeeze();
    m_lines.trim();
}

void CQTextDoc::clear()
{
    m_lineCount = 0;
    m_longestLine = 0;
    m_bytes = 0;
    m_overflow = m_overflowedNow = m_skipping = m_heldEndLine = m_finished = false;
    m_endLineMayEnd = true;
    m_lines.clear();
    m_pending.clear();
}

// --- Columns -------------------------------------------------------------------

QByteArray textColumns(const QByteArray &line, int start, int end, const TextEncoding &encoding)
{
    const QString shown = encoding.decode(line);
    start = qBound(0, start, int(shown.size()));
    end = end < 0 ? int(shown.size()) : qBound(start, end, int(shown.size()));
    const qsizetype from = encoding.bytesOfColumns(line, start);
    const qsizetype to = encoding.bytesOfColumns(line, end);
    return line.mid(from, to - from);
}

QString textColumns(const QString &text, ColumnSpan span)
{
    const int from = qBound(0, span.from, int(text.size()));
    return span.to < 0 ? text.mid(from) : text.mid(from, qMax(0, span.to - from));
}

// --- CGopherTextDoc ------------------------------------------------------------

CGopherTextDoc::CGopherTextDoc(Services &services) : CTarnwickDoc(services)
{
    // A "+-1" text may hold lone period lines; only the close tells which
    // one was the end line.
    setEndLineEndsReply(false);
}

QString CGopherTextDoc::lineText(int i) const { return shownText(m_text.line(i)); }

void CGopherTextDoc::ProcessData()
{
    const QByteArray bytes = std::exchange(m_reply, QByteArray());
    ProcessChunk(bytes);
}

void CGopherTextDoc::ProcessChunk(QByteArrayView chunk)
{
    // A reply that its length or its close ends has no end line: a period
    // line in it is text.
    const int mode = replyMode();
    m_text.setEndLineMayEnd(mode != ReplyMode::LengthHeader && mode != ReplyMode::UntilClose);
    m_text.append(chunk);
    // Nothing after the limit is kept: the transfer ends here rather than
    // at a close that an endless reply never sends, and the completion says so.
    if (m_text.overflowedNow())
        m_completed = true;
    receivedStatus();
    updateAllViews(nullptr, TextLinesChanged{});
}

void CGopherTextDoc::receivedStatus()
{
    QString text = tr("Received %1 lines").arg(m_text.lineCount());
    if (!progressText().isEmpty())
        text = tr("Received %1 lines, %2").arg(m_text.lineCount()).arg(progressText());
    statusText(text);
}

void CGopherTextDoc::TransferComplete()
{
    if (m_completionHandled)
        return;
    m_completionHandled = true;
    const int before = m_text.lineCount();
    m_text.finishLines();
    if (m_text.lineCount() != before)
        updateAllViews(nullptr, TextLinesChanged{});
    updateAllViews(nullptr, TextComplete{});
    // A text cut at its limit is only part of the item: never "done".
    statusText(m_text.overflow() ? tr("Received %1 lines ... cut off").arg(m_text.lineCount())
                                 : tr("Received %1 lines ... done").arg(m_text.lineCount()));
    m_completed = true;
    // Last: the message is modal, and nothing may run after it that the
    // user's answer could have made stale.
    if (m_text.overflow())
        m_services.messageBox(CQTextDoc::limitText(), MsgIcon::Exclamation, MsgButtons::Ok, 0);
}

void CGopherTextDoc::deleteContents()
{
    m_reply.clear();
    m_selection.clear();
    m_findLine = 0;
    m_text.clear();
    updateAllViews(nullptr, TextLinesChanged{});
}

int CGopherTextDoc::rangeLineCount() const
{
    switch (m_selection.mode()) {
    case SelectionMode::None: return m_text.lineCount();
    case SelectionMode::Marked: return m_selection.last().line - m_selection.first().line + 1;
    default: return 0;
    }
}

std::pair<int, ColumnSpan> CGopherTextDoc::rangePart(int i) const
{
    if (m_selection.mode() != SelectionMode::Marked)
        return {i, ColumnSpan{}};
    const int line = m_selection.first().line + i;
    return {line, rangeColumns(m_selection.first(), m_selection.last(), line).value_or(ColumnSpan{0, 0})};
}

QByteArray CGopherTextDoc::rangeLine(int i) const
{
    if (i < 0 || i >= rangeLineCount())
        return {};
    const auto [line, span] = rangePart(i);
    const QByteArray text = m_text.line(line);
    return span == ColumnSpan{} ? text : textColumns(text, span.from, span.to, encoding());
}

bool CGopherTextDoc::rangeLineEnds(int i) const
{
    // A marked range ends at a position inside its last line (column 0 of
    // the line after, to take a line end along).
    return m_selection.mode() != SelectionMode::Marked || i + 1 < rangeLineCount();
}

QString CGopherTextDoc::rangeLineText(int i) const
{
    if (i < 0 || i >= rangeLineCount())
        return {};
    const auto [line, span] = rangePart(i);
    return textColumns(lineText(line), span);
}

QList<QByteArray> CGopherTextDoc::markedLines() const
{
    QList<QByteArray> lines;
    const int count = rangeLineCount();
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(rangeLine(i));
    return lines;
}

// --- Commands --------------------------------------------------------------------

bool CGopherTextDoc::onCommand(int id)
{
    switch (id) {
    case Cmd::FileSave: OnFileSave(); return true;
    case Cmd::EditCopy: OnEditCopy(); return true;
    default: return CTarnwickDoc::onCommand(id);
    }
}

void CGopherTextDoc::OnUpdateSave(CommandState &state)
{
    state.enabled = selectionMode() == SelectionMode::Marked
                    || (selectionMode() == SelectionMode::None && m_completed);
}

void CGopherTextDoc::OnUpdateCopy(CommandState &state) { OnUpdateSave(state); }

void CGopherTextDoc::OnUpdateReload(CommandState &state) { state.enabled = !isBusy(); }

void CGopherTextDoc::OnFileSave()
{
    FileDialogRequest request;
    request.title = tr("Save Gopher Text File As");
    request.filter = tr("Text files (*.txt);;All files (*)");
    request.defaultSuffix = QStringLiteral("txt");
    request.initialName = QString::fromLatin1(shortName(m_item.title()) + ".txt");
    request.initialDirectory =
        displayText(SettingsAccess(m_services.settings()).readText(Sect::Directories, Key::DownloadDirectory));
    request.helpContext = HelpCtx::SaveText;
    request.confirmOverwrite = true;
    const QString path = m_services.saveFileName(request);
    if (path.isEmpty())
        return;

    FileWriter file;
    if (!file.open(path)) {
        m_services.messageBox(tr("Failed to create text file\n%1").arg(path), MsgIcon::Exclamation,
                              MsgButtons::Ok, 0);
        return;
    }
    statusText(tr("Saving %1").arg(displayText(m_item.title())));
    const int count = rangeLineCount();
    for (int i = 0; i < count; ++i) {
        if (!file.write(rangeLine(i)) || (rangeLineEnds(i) && !file.write("\n"))) {
            // What is written stays; the user sees how far it got.
            file.close();
            writeError(path, file.error());
            return;
        }
        if (i > 0 && i % 100 == 0)
            statusText(tr("Saved %1 lines").arg(i));
    }
    // The last lines reach the disk only now, and some disks fail only now.
    if (!file.close()) {
        writeError(path, file.error());
        return;
    }
    statusText(tr("Saved '%1' in %2 ... done").arg(displayText(m_item.title()), path));
}

void CGopherTextDoc::writeError(const QString &path, int error)
{
    m_services.messageBox(tr("Error writing text file\n%1\n%2").arg(path, stringText(200 + fileErrorCause(error))),
                          MsgIcon::Exclamation, MsgButtons::Ok, 0);
    statusText(tr("Write to file failed"));
}

void CGopherTextDoc::OnEditCopy()
{
    if (!clipboardBegin())
        return;
    // The clipboard takes text: in an encoding the user chose, the lines go
    // as they are shown.
    const bool chosen = !copyingBytes() && encoding().kind() != TextEncoding::Automatic;
    const int count = rangeLineCount();
    for (int i = 0; i < count; ++i) {
        const QByteArray line = chosen ? encoding().toUtf8(rangeLine(i)) : rangeLine(i);
        clipboardAddText(rangeLineEnds(i) ? line + '\n' : line);
    }
    clipboardEnd();
}

void CGopherTextDoc::FindText(const QString &pattern, bool down, bool matchCase, bool)
{
    const int count = m_text.lineCount();
    const int mode = selectionMode();
    const TextPosition start = selectionStart();
    const TextPosition end = selectionEnd();
    const bool marked = mode != SelectionMode::None;
    const int lower = (marked && down) ? start.line : 0;
    int column = marked ? start.column : 0;

    CBoolSearch search(m_services);
    search.setCaseSensitive(matchCase);
    if (!search.Parse(pattern))
        return;

    int line = m_findLine;
    if (mode == SelectionMode::Marked)
        line = start.line;
    else if (line >= count)
        line = lower;
    else if (line < lower)
        line = count - 1;

    if (mode == SelectionMode::Marked && down && start.line == end.line) {
        const QString markedText = lineText(start.line).mid(start.column, end.column - start.column);
        // Again from the match that is marked: go on after it.
        if (search.Match(markedText))
            column = start.column + int(markedText.size());
        else if (pattern.contains(QStringLiteral(" ADJ ")))
            column = end.column;
    }

    for (;; line += down ? 1 : -1, column = 0) {
        if (line < lower || line >= count) {
            m_services.messageBox(tr("Text not found"), MsgIcon::None, MsgButtons::Ok, 0);
            return;
        }
        QString text = lineText(line);
        if (column != 0)
            text = down ? text.mid(column) : text.left(column);
        if (!search.Match(text))
            continue;
        const int offset = (down && column != 0) ? column : 0;
        const TextMatch match{line, int(search.matchStart()) + offset, int(search.matchEnd()) + offset};
        m_findLine = line;
        m_selection.mark({match.start, line}, {match.end, line});
        updateAllViews(nullptr, TextMatchFound{match});
        return;
    }
}
