#include "documents/view/gophertextview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "core/commandids.h"
#include "core/services.h"
#include "core/text.h"
#include "documents/view/textlinemetrics.h"
#include "settings/view/fontslots.h"

namespace {

Services &servicesOf(const TextViewContext &context)
{
    Q_ASSERT(context.services && context.fonts);
    return *context.services;
}

constexpr int AutoScrollMs = 250;

// Letters, digits and punctuation, but not the brackets that usually
// surround a word: "(abc.def)" marks abc.def.
bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 33 || u > 126)
        return false;
    return u != '(' && u != ')' && u != '[' && u != ']' && u != '{' && u != '}' && u != '|';
}

QString cutColumns(const QString &text, int start, int end = -1)
{
    return end < 0 ? text.mid(start) : text.mid(start, qMax(0, end - start));
}

} // namespace

CGopherTextView::CGopherTextView(CGopherTextDoc *doc, const TextViewContext &context, QWidget *parent)
    : QAbstractScrollArea(parent), CPrintManager(servicesOf(context)), m_doc(doc), m_fonts(*context.fonts)
{
    if (context.printer)
        setPrinter(context.printer);
    setPrinterFontSource([fonts = &m_fonts] { return fonts->printerFont(); });
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const QPalette colours = palette();
    m_text = colours.color(QPalette::WindowText);
    m_window = colours.color(QPalette::Base);
    m_highlight = colours.color(QPalette::Highlight);
    m_highlightText = colours.color(QPalette::HighlightedText);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_settingBars)
            scrollStep(Qt::Vertical, ThumbTrack, value);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_settingBars)
            scrollStep(Qt::Horizontal, ThumbTrack, value);
    });

    applyFont();
    m_fonts.registerView(FontKind::Text, this);
    doc->addObserver(this);
    m_complete = doc->isComplete();
    copyFromDocument();
    layoutStep();
}

CGopherTextView::~CGopherTextView()
{
    m_timer.stop();
    m_fonts.unregisterView(FontKind::Text, this);
    if (m_doc)
        m_doc->removeObserver(this);
}

int CGopherTextView::lineHeight() const { return m_metrics->lineHeight(); }

int CGopherTextView::charWidth() const { return m_metrics->charWidth(); }

void CGopherTextView::applyFont()
{
    const QFont font = m_fonts.font(FontKind::Text);
    setFont(font);
    viewport()->setFont(font);
    m_metrics = std::make_unique<CTextLineMetrics>(QFontMetrics(font, viewport()));
}

// --- Document updates --------------------------------------------------------------

void CGopherTextView::documentChanged(CDocument *, const DocumentNotice &notice)
{
    if (!m_doc)
        return;
    if (const auto *found = notice.as<TextMatchFound>()) {
        const TextMatch match = found->match;
        m_anchor = {match.start, match.line};
        m_movingEnd = {match.end, match.line};
        setState(SelectionMode::Marked);
        m_doc->setSelection(m_anchor, m_movingEnd);
        status(positionStatus(match.line, match.end));
        viewport()->update();
        scrollStep(Qt::Vertical, ThumbPosition, match.line);
        return;
    }
    if (notice.is<TextComplete>()) {
        m_complete = true;
        return;
    }
    copyFromDocument();
    // A reload cleared the document's marking; the old range means nothing now.
    if (m_doc->selectionMode() == SelectionMode::None && m_state == SelectionMode::Marked)
        clearMarking();
    if (viewport()->height() > 0) {
        updateScrollBars();
        recompute(false);
    }
    viewport()->update();
}

void CGopherTextView::documentClosing(CDocument *)
{
    m_doc = nullptr;
    m_lineCount = 0;
    m_timer.stop();
}

void CGopherTextView::copyFromDocument()
{
    m_lineCount = m_doc ? m_doc->lineCount() : 0;
    m_longestLine = m_doc ? m_doc->longestLine() : 0;
}

// --- Layout and scrolling ----------------------------------------------------------

void CGopherTextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutStep();
}

void CGopherTextView::layoutStep()
{
    const QSize usable = viewport()->size();
    if (usable.width() < 1 || usable.height() < 1)
        return;
    m_visibleColumns = usable.width() / m_metrics->charWidth();
    m_visibleLines = usable.height() / m_metrics->lineHeight();
    copyFromDocument();
    updateScrollBars();
    recompute(false);
}

void CGopherTextView::updateScrollBars()
{
    if (m_layoutGuard)
        return;
    m_layoutGuard = true;
    m_settingBars = true;
    // Showing a bar shrinks the viewport, which lays out again inside the guard.
    m_vShown = m_lineCount >= m_visibleLines;
    setVerticalScrollBarPolicy(m_vShown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (m_vShown) {
        verticalScrollBar()->setRange(0, m_lineCount);
        verticalScrollBar()->setPageStep(qMax(1, m_visibleLines));
        m_vPos = m_atBottom ? m_lineCount : m_topLine;
        verticalScrollBar()->setValue(m_vPos);
    }
    m_hShown = m_longestLine >= m_visibleColumns;
    setHorizontalScrollBarPolicy(m_hShown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (m_hShown) {
        horizontalScrollBar()->setRange(0, m_longestLine);
        horizontalScrollBar()->setPageStep(qMax(1, m_visibleColumns));
        horizontalScrollBar()->setValue(m_hOffset);
    } else {
        m_hOffset = 0;
    }
    m_settingBars = false;
    m_layoutGuard = false;
    // The viewport may have changed size with the bars.
    const QSize usable = viewport()->size();
    if (usable.width() >= 1 && usable.height() >= 1) {
        m_visibleColumns = usable.width() / m_metrics->charWidth();
        m_visibleLines = usable.height() / m_metrics->lineHeight();
    }
}

void CGopherTextView::recompute(bool force)
{
    if (m_lineCount <= 0)
        return;
    const int oldTop = m_topLine, oldBottom = m_bottomLine, oldRows = m_rows;
    m_topLine = qBound(0, m_topLine, qMax(0, m_lineCount - m_visibleLines));
    m_atBottom = m_topLine + m_visibleLines >= m_lineCount;
    m_vPos = m_atBottom ? m_lineCount : m_topLine;
    if (m_vShown) {
        m_settingBars = true;
        verticalScrollBar()->setValue(m_vPos);
        m_settingBars = false;
    }
    m_bottomLine = qMax(m_bottomLine, qMin(m_lineCount, m_topLine + m_visibleLines));
    m_rows = qMin(m_visibleLines, m_bottomLine - m_topLine);
    if (force || oldTop != m_topLine || oldBottom != m_bottomLine || oldRows != m_rows)
        viewport()->update();
}

void CGopherTextView::scrollStep(Qt::Orientation bar, int code, int position)
{
    const bool vertical = bar == Qt::Vertical;
    m_atBottom = m_topLine + m_visibleLines >= m_lineCount;
    const int half = m_visibleColumns / 2;
    const int page = m_visibleLines - 1;
    const int pos = vertical ? m_vPos : m_hOffset;
    const int max = vertical ? m_lineCount : m_longestLine;
    if (max <= 0 || code < 0 || code > Bottom)
        return;
    const int nearEnd = m_lineCount - m_visibleLines;
    int n = pos;
    switch (code) {
    case LineUp: n = (vertical && m_atBottom) ? pos - m_visibleLines - 1 : pos - 1; break;
    case LineDown:
        n = pos + 1;
        if (vertical && n >= nearEnd)
            n = max;
        break;
    case PageUp:
        n = vertical ? (m_atBottom ? pos - 2 * page : pos - page) : pos - half;
        break;
    case PageDown:
        if (vertical) {
            n = pos + page;
            if (n >= nearEnd)
                n = max;
        } else {
            n = pos + half;
        }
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
    n = qBound(0, n, max);
    if (n != pos) {
        m_settingBars = true;
        if (vertical) {
            m_topLine = n;
            m_vPos = n;
            verticalScrollBar()->setValue(n);
        } else {
            m_hOffset = n;
            horizontalScrollBar()->setValue(n);
        }
        m_settingBars = false;
    }
    recompute(true);
    viewport()->update();
}

void CGopherTextView::keyPressEvent(QKeyEvent *event)
{
    static const QList<QPair<int, int>> verticalKeys = {
        {Qt::Key_PageUp, PageUp}, {Qt::Key_PageDown, PageDown}, {Qt::Key_Home, Top},
        {Qt::Key_End, Bottom},    {Qt::Key_Up, LineUp},         {Qt::Key_Down, LineDown},
    };
    for (const auto &[key, code] : verticalKeys)
        if (event->key() == key && m_vShown)
            scrollStep(Qt::Vertical, code);
    if (m_hShown && event->key() == Qt::Key_Left)
        scrollStep(Qt::Horizontal, LineUp);
    if (m_hShown && event->key() == Qt::Key_Right)
        scrollStep(Qt::Horizontal, LineDown);
    // Not the scroll area's own key handling: it would move the bars a second time.
    QWidget::keyPressEvent(event);
}

// --- Painting ---------------------------------------------------------------------

void CGopherTextView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), m_window);
    painter.setFont(font());
    painter.setPen(m_text);
    copyFromDocument();
    if (m_lineCount == 0)
        return;
    painter.translate(-m_hOffset * m_metrics->charWidth(), 0);
    // One row more than fits, so a partly visible last row is drawn too.
    for (int r = 0; r <= m_rows; ++r)
        drawLine(painter, r, m_topLine + r);
}

void CGopherTextView::drawLine(QPainter &painter, int row, int line)
{
    const QString text = m_doc->lineText(line);
    if (text.isEmpty())
        return;
    const int top = row * m_metrics->lineHeight();
    const int baseline = top + painter.fontMetrics().ascent();
    const auto part = [&](qsizetype from, qsizetype to, bool highlighted) {
        from = qBound<qsizetype>(0, from, text.size());
        to = qBound<qsizetype>(from, to, text.size());
        if (from == to)
            return;
        if (highlighted) {
            const int x0 = m_metrics->extent(text, from);
            painter.fillRect(QRect(x0, top, m_metrics->extent(text, to) - x0, m_metrics->lineHeight()), m_highlight);
        }
        painter.setPen(highlighted ? m_highlightText : m_text);
        m_metrics->draw(painter, text, from, to, baseline);
    };
    const qsizetype length = text.size();
    if (m_state == SelectionMode::None) {
        part(0, length, false);
        return;
    }
    const TextPosition first = m_movingEnd.before(m_anchor) ? m_movingEnd : m_anchor;
    const TextPosition last = m_movingEnd.before(m_anchor) ? m_anchor : m_movingEnd;
    if (line < first.line || line > last.line) {
        part(0, length, false);
    } else if (line > first.line && line < last.line) {
        part(0, length, true);
    } else if (first.line == last.line) {
        part(0, first.column, false);
        part(first.column, last.column, true);
        part(last.column, length, false);
    } else if (line == first.line) {
        part(0, first.column, false);
        part(first.column, length, true);
    } else {
        part(0, last.column, true);
        part(last.column, length, false);
    }
}

// --- Marking -------------------------------------------------------------------------

TextPosition CGopherTextView::hitTest(QPoint point) const
{
    if (m_lineCount == 0 || !m_doc)
        return {};
    const int line = qBound(0, point.y() / m_metrics->lineHeight() + m_topLine, m_lineCount);
    const int x = point.x();
    const int column = m_metrics->columnAt(m_doc->lineText(line), x);
    return {column + m_hOffset, line};
}

void CGopherTextView::setState(int state)
{
    m_state = state;
    if (m_doc)
        m_doc->setSelectionMode(state);
}

void CGopherTextView::clearMarking()
{
    setState(SelectionMode::None);
    viewport()->update();
    m_timer.stop();
}

QString CGopherTextView::positionStatus(int line, int column) const
{
    const quint32 permille = m_lineCount > 0 ? quint32(line) * 1000u / quint32(m_lineCount) : 0;
    return QStringLiteral("%1:%2, %3.%4%").arg(line + 1).arg(column + 1).arg(permille / 10).arg(permille % 10);
}

void CGopherTextView::showMarking()
{
    const bool anchorFirst = !m_movingEnd.before(m_anchor);
    const TextPosition first = anchorFirst ? m_anchor : m_movingEnd;
    const TextPosition last = anchorFirst ? m_movingEnd : m_anchor;
    status(QStringLiteral("Marking %1:%2 %3 %4:%5")
               .arg(first.line + 1)
               .arg(first.column + 1)
               .arg(anchorFirst ? QStringLiteral("-->") : QStringLiteral("<--"))
               .arg(last.line + 1)
               .arg(last.column + 1));
}

bool CGopherTextView::rightClickClears(const QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        return false;
    if (m_state != SelectionMode::None)
        clearMarking();
    return true;
}

void CGopherTextView::mousePressEvent(QMouseEvent *event)
{
    if (m_lineCount == 0 || rightClickClears(event))
        return;
    if (event->button() != Qt::LeftButton)
        return;
    if (m_state == SelectionMode::Marked)
        clearMarking();
    if (m_state != SelectionMode::None) {
        status(QStringLiteral("What!!!??? Left mouse down is not expected"));
        return;
    }
    m_anchor = m_movingEnd = hitTest(event->position().toPoint());
    m_lastPointer = event->position().toPoint();
    QWidget *grabber = QWidget::mouseGrabber();
    if (grabber && grabber != this && grabber != viewport()) {
        status(QStringLiteral("Some other window has captured the mouse"));
        return;
    }
    status(QStringLiteral("%1:%2 ...").arg(m_anchor.line + 1).arg(m_anchor.column + 1));
    setState(SelectionMode::Marking);
}

void CGopherTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_lineCount == 0 || m_state != SelectionMode::Marking)
        return;
    const QPoint point = event->position().toPoint();
    m_autoScroll = m_vShown && (point.y() < 0 || point.y() > viewport()->height());
    m_lastPointer = point;
    if (m_autoScroll && !m_timer.isActive())
        m_timer.start(AutoScrollMs, this);
    const TextPosition hit = hitTest(point);
    const TextPosition before = m_movingEnd;
    m_movingEnd.column = hit.column;
    // While outside the text the timer moves the line.
    if (m_autoScroll)
        return;
    m_movingEnd.line = hit.line;
    if (!(m_movingEnd == before)) {
        viewport()->update();
        showMarking();
    }
}

void CGopherTextView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QAbstractScrollArea::timerEvent(event);
    if (m_state != SelectionMode::Marking) {
        m_timer.stop();
        return;
    }
    if (!m_autoScroll)
        return;
    if (m_lastPointer.y() < 0) {
        m_movingEnd.line = qMax(0, m_topLine - 1);
        if (m_topLine > 0)
            scrollStep(Qt::Vertical, LineUp);
    } else if (m_lastPointer.y() > viewport()->height()) {
        m_movingEnd.line += 1;
        if (m_movingEnd.line < m_lineCount)
            scrollStep(Qt::Vertical, LineDown);
    }
    m_movingEnd.line = qMin(m_lineCount, m_movingEnd.line);
    viewport()->update();
    showMarking();
}

void CGopherTextView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_lineCount == 0 || event->button() != Qt::LeftButton)
        return;
    m_timer.stop();
    if (m_state != SelectionMode::Marking)
        return;
    m_movingEnd = hitTest(event->position().toPoint());
    if (m_movingEnd == m_anchor) {
        setState(SelectionMode::None);
        status(positionStatus(m_anchor.line, m_anchor.column));
        return;
    }
    setState(SelectionMode::Marked);
    if (!m_anchor.before(m_movingEnd))
        std::swap(m_anchor, m_movingEnd);
    m_doc->setSelection(m_anchor, m_movingEnd);
    viewport()->update();
    status(QStringLiteral("Marked %1:%2 --> %3:%4")
               .arg(m_anchor.line + 1)
               .arg(m_anchor.column + 1)
               .arg(m_movingEnd.line + 1)
               .arg(m_movingEnd.column + 1));
}

void CGopherTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_lineCount == 0 || rightClickClears(event))
        return;
    if (event->button() == Qt::LeftButton)
        markWord(event->position().toPoint());
}

void CGopherTextView::markWord(QPoint point)
{
    const TextPosition hit = hitTest(point);
    const QString text = m_doc->lineText(hit.line);
    if (text.isEmpty())
        return;
    if (m_state != SelectionMode::None)
        clearMarking();
    const int length = int(text.size());
    const int k = qBound(0, hit.column, length - 1);
    int start = -1;
    int end = -1;
    const auto wordEnd = [&](int from) {
        while (from < length && isWordChar(text.at(from)))
            ++from;
        return from;
    };
    const auto wordStart = [&](int from) {
        while (from > 0 && isWordChar(text.at(from - 1)))
            --from;
        return from;
    };
    if (isWordChar(text.at(k))) {
        start = wordStart(k);
        end = wordEnd(k);
    } else {
        int i = k + 1;
        while (i < length && !isWordChar(text.at(i)))
            ++i;
        if (i < length) {
            start = i;
            end = wordEnd(i);
        } else {
            int j = k - 1;
            while (j >= 0 && !isWordChar(text.at(j)))
                --j;
            if (j < 0)
                return;
            end = j + 1;
            start = wordStart(j);
        }
    }
    m_anchor = {start, hit.line};
    m_movingEnd = {end, hit.line};
    m_doc->setSelection(m_anchor, m_movingEnd);
    setState(SelectionMode::Marked);
    viewport()->update();
}

// --- Font, printing, commands ---------------------------------------------------------

bool CGopherTextView::event(QEvent *event)
{
    if (event->type() == FontChanged::EventType) {
        applyFont();
        viewport()->update();
        layoutStep();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

QString CGopherTextView::GetPrintTitle() const { return m_doc ? displayText(m_doc->item().title()) : QString(); }

int CGopherTextView::GetPrintLineCount() const
{
    if (!m_doc)
        return 0;
    return m_state != SelectionMode::None ? m_movingEnd.line - m_anchor.line + 1 : m_doc->lineCount();
}

QString CGopherTextView::GetPrintLine(int i) const
{
    if (!m_doc)
        return {};
    if (m_state == SelectionMode::None)
        return m_doc->lineText(i);
    const int line = m_anchor.line + i;
    const QString text = m_doc->lineText(line);
    if (line == m_anchor.line && line == m_movingEnd.line)
        return cutColumns(text, m_anchor.column, m_movingEnd.column);
    if (line == m_anchor.line)
        return cutColumns(text, m_anchor.column);
    if (line == m_movingEnd.line)
        return text.left(m_movingEnd.column);
    return text;
}

QFont CGopherTextView::GetPrintFont() const { return m_fonts.font(FontKind::Text); }

bool CGopherTextView::onCommand(int id) { return CPrintManager::onCommand(id); }

bool CGopherTextView::onUpdateCommand(int id, CommandState &state)
{
    if (id == Cmd::FilePrint) {
        state.enabled = m_state == SelectionMode::Marked || (m_state == SelectionMode::None && m_complete);
        return true;
    }
    return CPrintManager::onUpdateCommand(id, state);
}

void CGopherTextView::status(const QString &text) { m_services.statusText(m_doc, text); }
