#include "documents/view/gophertextview.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>

#include "core/commandids.h"
#include "core/services.h"
#include "core/text.h"
#include "documents/model/textwords.h"
#include "documents/view/textlinemetrics.h"
#include "documents/view/textviewaccessible.h"
#include "settings/view/fontslots.h"

namespace {

Services &servicesOf(const TextViewContext &context)
{
    Q_ASSERT(context.services && context.fonts);
    return *context.services;
}

constexpr int AutoScrollMs = 250;
constexpr int BarRefreshMs = 100;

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

    static const bool accessible = [] {
        QAccessible::installFactory(&CTextViewAccessible::create);
        return true;
    }();
    Q_UNUSED(accessible);
    readColours();

    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        QScrollBar *bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, orientation](int action) { barAction(orientation, action); });
        connect(bar, &QScrollBar::valueChanged, this,
                [this, orientation](int value) { barValueChanged(orientation, value); });
        bar->installEventFilter(this);
    }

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
    m_barTimer.stop();
    m_fonts.unregisterView(FontKind::Text, this);
    if (m_doc)
        m_doc->removeObserver(this);
}

// The colours follow the palette as it is now: a dark desktop, a high-contrast
// theme or a style sheet set after the window opened.
void CGopherTextView::readColours()
{
    const QPalette colours = viewport()->palette();
    m_text = colours.color(QPalette::Text);
    m_window = colours.color(QPalette::Base);
    m_highlight = colours.color(QPalette::Highlight);
    m_highlightText = colours.color(QPalette::HighlightedText);
}

int CGopherTextView::lineHeight() const { return m_metrics->lineHeight(); }

int CGopherTextView::charWidth() const { return m_metrics->charWidth(); }

void CGopherTextView::applyFont()
{
    QFont font = m_fonts.font(FontKind::Text);
    // Lines are drawn and measured as plain runs of characters; shaping them
    // costs more than drawing them and changes nothing for such text.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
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
        // The document has marked the match; show it and bring it into view.
        const TextMatch match = found->match;
        status(positionStatus(match.line, match.end));
        viewport()->update();
        scrollStep(Qt::Vertical, ThumbPosition, match.line);
        return;
    }
    ++m_textGeneration;
    if (notice.is<EncodingChanged>()) {
        // The same lines read anew: only the rows in sight are decoded again.
        viewport()->update();
        return;
    }
    if (notice.is<TextComplete>()) {
        m_complete = true;
        if (m_barsBehind)
            syncBars();
        return;
    }
    const int oldCount = m_scroller.lineCount();
    const int lastDrawn = m_scroller.topLine() + m_scroller.rows();
    copyFromDocument();
    const int newCount = m_scroller.lineCount();
    if (viewport()->height() <= 0)
        return;
    updateScrollBars();
    // Lines that arrive below the window cost no repaint; lines that appear
    // (or vanish) among the rows drawn do.
    recompute(newCount != oldCount && qMin(oldCount, newCount) <= lastDrawn);
    syncBarsSoon();
}

void CGopherTextView::documentClosing(CDocument *)
{
    m_doc = nullptr;
    ++m_textGeneration;
    m_scroller.setContent(0, 0);
    m_timer.stop();
    m_barTimer.stop();
}

void CGopherTextView::copyFromDocument()
{
    m_scroller.setContent(m_doc ? m_doc->lineCount() : 0, m_doc ? m_doc->longestLine() : 0);
}

// --- Layout and scrolling ----------------------------------------------------------

void CGopherTextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutStep();
}

void CGopherTextView::measureView()
{
    const QSize usable = viewport()->size();
    if (usable.width() >= 1 && usable.height() >= 1)
        m_scroller.setView(usable.height() / m_metrics->lineHeight(), usable.width() / m_metrics->charWidth());
}

void CGopherTextView::layoutStep()
{
    const QSize usable = viewport()->size();
    if (usable.width() < 1 || usable.height() < 1)
        return;
    measureView();
    copyFromDocument();
    updateScrollBars();
    recompute(false);
    syncBars();
}

void CGopherTextView::updateScrollBars()
{
    if (m_layoutGuard)
        return;
    const QScopedValueRollback guard(m_layoutGuard, true);
    // Showing a bar shrinks the viewport, which may call for the other bar:
    // a second round settles it.
    for (int round = 0; round < 2; ++round) {
        m_scroller.updateBars();
        const bool vertical = m_scroller.verticalBarShown();
        const bool horizontal = m_scroller.horizontalBarShown();
        showBars();
        measureView();
        m_scroller.updateBars();
        if (m_scroller.verticalBarShown() == vertical && m_scroller.horizontalBarShown() == horizontal)
            break;
    }
    showBars();
}

void CGopherTextView::showBars()
{
    const QScopedValueRollback setting(m_settingBars, true);
    // A new policy lays the scroll area out again: only when it changes.
    const bool vertical = m_scroller.verticalBarShown();
    if (vertical != m_vBarOn) {
        m_vBarOn = vertical;
        setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
    const bool horizontal = m_scroller.horizontalBarShown();
    if (horizontal != m_hBarOn) {
        m_hBarOn = horizontal;
        setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
}

void CGopherTextView::syncBars()
{
    showBars();
    m_barsBehind = false;
    const QScopedValueRollback setting(m_settingBars, true);
    if (m_scroller.verticalBarShown()) {
        QScrollBar *bar = verticalScrollBar();
        bar->setRange(0, m_scroller.verticalMaximum());
        bar->setPageStep(qMax(1, m_scroller.visibleLines()));
        bar->setValue(m_scroller.verticalPosition());
    }
    if (m_scroller.horizontalBarShown()) {
        QScrollBar *bar = horizontalScrollBar();
        bar->setRange(0, m_scroller.horizontalMaximum());
        bar->setPageStep(qMax(1, m_scroller.visibleColumns()));
        bar->setValue(m_scroller.horizontalPosition());
    }
}

// While the text arrives its bars follow it a few times a second: drawing a
// bar anew for every chunk costs more than reading the chunk.
void CGopherTextView::syncBarsSoon()
{
    showBars();
    if (m_barTimer.isActive()) {
        m_barsBehind = true;
        return;
    }
    syncBars();
    m_barTimer.start(BarRefreshMs, this);
}

void CGopherTextView::recompute(bool force)
{
    if (m_scroller.recompute() || force)
        viewport()->update();
}

void CGopherTextView::scrollStep(Qt::Orientation bar, int code, int position)
{
    m_scroller.scroll(bar == Qt::Vertical ? TextScroller::Bar::Vertical : TextScroller::Bar::Horizontal, code,
                      position);
    syncBars();
    viewport()->update();
}

// Every user action on a bar arrives here with its own kind, so that a step
// up from the bottom is a step up, not a thumb position the text snaps back from.
void CGopherTextView::barAction(Qt::Orientation orientation, int action)
{
    if (m_settingBars)
        return;
    QScrollBar *bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    int code = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = LineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = LineUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = PageDown; break;
    case QAbstractSlider::SliderPageStepSub: code = PageUp; break;
    case QAbstractSlider::SliderToMinimum: code = Top; break;
    case QAbstractSlider::SliderToMaximum: code = Bottom; break;
    case QAbstractSlider::SliderMove: code = ThumbTrack; break;
    default: return;
    }
    scrollStep(orientation, code, bar->sliderPosition());
    // The bar settles where the step put the text, not where it would have gone itself.
    const QScopedValueRollback setting(m_settingBars, true);
    bar->setSliderPosition(orientation == Qt::Vertical ? m_scroller.verticalPosition()
                                                       : m_scroller.horizontalPosition());
}

// A value set without an action (the bar's own menu, accessibility tools)
// is a thumb position.
void CGopherTextView::barValueChanged(Qt::Orientation orientation, int value)
{
    if (m_settingBars)
        return;
    const int ours =
        orientation == Qt::Vertical ? m_scroller.verticalPosition() : m_scroller.horizontalPosition();
    if (value != ours)
        scrollStep(orientation, ThumbPosition, value);
}

void CGopherTextView::wheelSteps(Qt::Orientation orientation, int delta)
{
    const bool vertical = orientation == Qt::Vertical;
    if (delta == 0 || !(vertical ? m_scroller.verticalBarShown() : m_scroller.horizontalBarShown()))
        return;
    int &rest = vertical ? m_wheelRest.ry() : m_wheelRest.rx();
    if (rest != 0 && (rest > 0) != (delta > 0))
        rest = 0;   // a turn the other way starts afresh
    rest += delta;
    const int notches = rest / QWheelEvent::DefaultDeltasPerStep;
    rest -= notches * QWheelEvent::DefaultDeltasPerStep;
    // Each notch is as many line steps as the desktop asks for.
    const int steps = qAbs(notches) * QApplication::wheelScrollLines();
    for (int i = 0; i < steps; ++i)
        scrollStep(orientation, notches > 0 ? LineUp : LineDown);
}

void CGopherTextView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    if (delta.y() != 0)
        wheelSteps(Qt::Vertical, delta.y());
    else
        wheelSteps(Qt::Horizontal, delta.x());
    event->accept();
}

bool CGopherTextView::eventFilter(QObject *watched, QEvent *event)
{
    // The bars would turn the wheel into thumb moves of their own.
    if (event->type() == QEvent::Wheel && (watched == verticalScrollBar() || watched == horizontalScrollBar())) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
        wheelSteps(watched == verticalScrollBar() ? Qt::Vertical : Qt::Horizontal, delta);
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void CGopherTextView::keyPressEvent(QKeyEvent *event)
{
    static const QList<QPair<int, int>> verticalKeys = {
        {Qt::Key_PageUp, PageUp}, {Qt::Key_PageDown, PageDown}, {Qt::Key_Home, Top},
        {Qt::Key_End, Bottom},    {Qt::Key_Up, LineUp},         {Qt::Key_Down, LineDown},
    };
    for (const auto &[key, code] : verticalKeys)
        if (event->key() == key && m_scroller.verticalBarShown())
            scrollStep(Qt::Vertical, code);
    if (m_scroller.horizontalBarShown() && event->key() == Qt::Key_Left)
        scrollStep(Qt::Horizontal, LineUp);
    if (m_scroller.horizontalBarShown() && event->key() == Qt::Key_Right)
        scrollStep(Qt::Horizontal, LineDown);
    // Not the scroll area's own key handling: it would move the bars a second time.
    QWidget::keyPressEvent(event);
}

// --- Painting ---------------------------------------------------------------------

void CGopherTextView::paintEvent(QPaintEvent *event)
{
    readColours();
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_window);
    if (!m_doc || m_scroller.lineCount() == 0)
        return;
    painter.setFont(font());
    painter.setPen(m_text);
    painter.translate(-m_scroller.horizontalOffset() * m_metrics->charWidth(), 0);
    const int height = m_metrics->lineHeight();
    // One row more than fits, so a partly visible last row is drawn too;
    // only the rows the paint asks for.
    const int firstRow = qMax(0, event->rect().top() / height);
    const int lastRow = qMin(m_scroller.rows(), event->rect().bottom() / height);
    for (int r = firstRow; r <= lastRow; ++r)
        drawLine(painter, r, m_scroller.topLine() + r);
}

void CGopherTextView::drawLine(QPainter &painter, int row, int line)
{
    const QString text = m_doc->lineText(line);
    if (text.isEmpty())
        return;
    const int top = row * m_metrics->lineHeight();
    const int baseline = top + painter.fontMetrics().ascent();
    // A line far wider than the window is drawn only as far as it can be
    // seen (laying out a megabyte line on every paint froze the window):
    // no character is taken to advance less than a quarter of the average
    // width, and a tab advances more.
    const qsizetype seen = (qsizetype(m_scroller.horizontalOffset()) + viewport()->width() / m_metrics->charWidth() + 2) * 4;
    const qsizetype length = qMin(text.size(), seen);
    const auto part = [&](qsizetype from, qsizetype to, bool highlighted) {
        from = qBound<qsizetype>(0, from, length);
        to = qBound<qsizetype>(from, to, length);
        if (from == to)
            return;
        if (highlighted) {
            const int x0 = m_metrics->extent(text, from);
            painter.fillRect(QRect(x0, top, m_metrics->extent(text, to) - x0, m_metrics->lineHeight()), m_highlight);
        }
        painter.setPen(highlighted ? m_highlightText : m_text);
        m_metrics->draw(painter, text, from, to, baseline);
    };
    const std::optional<ColumnSpan> marked = m_doc->selection().columnsOf(line);
    if (!marked) {
        part(0, length, false);
        return;
    }
    const qsizetype from = marked->from;
    const qsizetype to = marked->to < 0 ? length : marked->to;
    part(0, from, false);
    part(from, to, true);
    part(to, length, false);
}

// --- Marking -------------------------------------------------------------------------

int CGopherTextView::selectionState() const { return m_doc ? m_doc->selectionMode() : int(SelectionMode::None); }

TextPosition CGopherTextView::anchor() const { return m_doc ? m_doc->selectionStart() : TextPosition{}; }

TextPosition CGopherTextView::movingEnd() const { return m_doc ? m_doc->selectionEnd() : TextPosition{}; }

TextPosition CGopherTextView::hitTest(QPoint point) const
{
    const int count = m_scroller.lineCount();
    if (count == 0 || !m_doc)
        return {};
    const int line = qBound(0, point.y() / m_metrics->lineHeight() + m_scroller.topLine(), count);
    const int column = m_metrics->columnAt(m_doc->lineText(line), point.x());
    return {column + m_scroller.horizontalOffset(), line};
}

void CGopherTextView::clearMarking()
{
    if (m_doc)
        m_doc->clearMarking();
    viewport()->update();
    m_timer.stop();
    announceSelection();
}

QString CGopherTextView::positionStatus(int line, int column) const
{
    const int count = m_scroller.lineCount();
    // 64 bits: a text of millions of lines would wrap line × 1000.
    const quint64 permille = count > 0 ? quint64(line) * 1000u / quint64(count) : 0;
    return QStringLiteral("%1:%2, %3.%4%").arg(line + 1).arg(column + 1).arg(permille / 10).arg(permille % 10);
}

void CGopherTextView::showMarking()
{
    const TextPosition anchor = this->anchor();
    const TextPosition end = movingEnd();
    const bool anchorFirst = !end.before(anchor);
    const TextPosition first = anchorFirst ? anchor : end;
    const TextPosition last = anchorFirst ? end : anchor;
    //: line:column of the first and the last character, and an arrow from where the marking began
    status(tr("Marking %1:%2 %3 %4:%5")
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
    if (selectionState() != SelectionMode::None)
        clearMarking();
    return true;
}

void CGopherTextView::mousePressEvent(QMouseEvent *event)
{
    if (m_scroller.lineCount() == 0 || !m_doc || rightClickClears(event))
        return;
    if (event->button() != Qt::LeftButton)
        return;
    if (selectionState() == SelectionMode::Marked)
        clearMarking();
    if (selectionState() != SelectionMode::None) {
        status(tr("What!!!??? Left mouse down is not expected"));
        return;
    }
    const QPoint point = event->position().toPoint();
    m_lastPointer = point;
    QWidget *grabber = QWidget::mouseGrabber();
    if (grabber && grabber != this && grabber != viewport()) {
        status(tr("Some other window has captured the mouse"));
        return;
    }
    const TextPosition at = hitTest(point);
    m_doc->beginMarking(at);
    status(QStringLiteral("%1:%2 ...").arg(at.line + 1).arg(at.column + 1));
}

void CGopherTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_scroller.lineCount() == 0 || selectionState() != SelectionMode::Marking)
        return;
    const QPoint point = event->position().toPoint();
    m_autoScroll = m_scroller.verticalBarShown() && (point.y() < 0 || point.y() > viewport()->height());
    m_lastPointer = point;
    if (m_autoScroll && !m_timer.isActive())
        m_timer.start(AutoScrollMs, this);
    const TextPosition hit = hitTest(point);
    TextPosition end = movingEnd();
    end.column = hit.column;
    // While outside the text the timer moves the line.
    if (m_autoScroll) {
        m_doc->extendMarking(end);
        return;
    }
    end.line = hit.line;
    if (m_doc->extendMarking(end)) {
        viewport()->update();
        showMarking();
    }
}

void CGopherTextView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_barTimer.timerId()) {
        m_barTimer.stop();
        if (m_barsBehind)
            syncBars();
        return;
    }
    if (event->timerId() != m_timer.timerId())
        return QAbstractScrollArea::timerEvent(event);
    if (selectionState() != SelectionMode::Marking) {
        m_timer.stop();
        return;
    }
    if (!m_autoScroll)
        return;
    TextPosition end = movingEnd();
    const int top = m_scroller.topLine();
    if (m_lastPointer.y() < 0) {
        end.line = qMax(0, top - 1);
        if (top > 0)
            scrollStep(Qt::Vertical, LineUp);
    } else if (m_lastPointer.y() > viewport()->height()) {
        end.line += 1;
        if (end.line < m_scroller.lineCount())
            scrollStep(Qt::Vertical, LineDown);
    }
    end.line = qMin(m_scroller.lineCount(), end.line);
    m_doc->extendMarking(end);
    viewport()->update();
    showMarking();
}

void CGopherTextView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_scroller.lineCount() == 0 || event->button() != Qt::LeftButton)
        return;
    m_timer.stop();
    if (selectionState() != SelectionMode::Marking)
        return;
    m_doc->extendMarking(hitTest(event->position().toPoint()));
    viewport()->update();
    if (!m_doc->finishMarking()) {
        // A click: where it was.
        const TextPosition at = anchor();
        status(positionStatus(at.line, at.column));
        return;
    }
    announceSelection();
    const TextPosition first = anchor();
    const TextPosition last = movingEnd();
    status(tr("Marked %1:%2 --> %3:%4")
               .arg(first.line + 1)
               .arg(first.column + 1)
               .arg(last.line + 1)
               .arg(last.column + 1));
}

void CGopherTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_scroller.lineCount() == 0 || !m_doc || rightClickClears(event))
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
    if (selectionState() != SelectionMode::None)
        clearMarking();
    const std::optional<ColumnSpan> word = wordAt(text, hit.column);
    if (!word)
        return;
    m_doc->markRange({word->from, hit.line}, {word->to, hit.line});
    viewport()->update();
    announceSelection();
}

void CGopherTextView::markRange(TextPosition start, TextPosition end)
{
    if (!m_doc || m_scroller.lineCount() == 0)
        return;
    m_timer.stop();
    m_doc->markRange(start, end);
    viewport()->update();
    announceSelection();
}

void CGopherTextView::clearMarkingFromOutside()
{
    if (selectionState() != SelectionMode::None)
        clearMarking();
}

QRect CGopherTextView::cellRect(TextPosition position) const
{
    const QString text = m_doc ? m_doc->lineText(position.line) : QString();
    const int column = qBound(0, position.column, int(text.size()));
    const int x = m_metrics->extent(text, column) - m_scroller.horizontalOffset() * m_metrics->charWidth();
    const int width = column < text.size() ? m_metrics->extent(text, column + 1) - m_metrics->extent(text, column)
                                           : m_metrics->charWidth();
    return QRect(x, (position.line - m_scroller.topLine()) * m_metrics->lineHeight(), qMax(1, width),
                 m_metrics->lineHeight());
}

void CGopherTextView::announceSelection()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *self = QAccessible::queryAccessibleInterface(this);
    QAccessibleTextInterface *text = self ? self->textInterface() : nullptr;
    if (!text)
        return;
    int start = 0, end = 0;
    text->selection(0, &start, &end);
    QAccessibleTextSelectionEvent event(this, start, end);
    QAccessible::updateAccessibility(&event);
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
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        viewport()->update();
    return QAbstractScrollArea::event(event);
}

QString CGopherTextView::GetPrintTitle() const { return m_doc ? m_doc->shownText(m_doc->item().title()) : QString(); }

int CGopherTextView::GetPrintLineCount() const { return m_doc ? m_doc->rangeLineCount() : 0; }

QString CGopherTextView::GetPrintLine(int i) const { return m_doc ? m_doc->rangeLineText(i) : QString(); }

QFont CGopherTextView::GetPrintFont() const { return m_fonts.font(FontKind::Text); }

bool CGopherTextView::onCommand(int id) { return CPrintManager::onCommand(id); }

bool CGopherTextView::onUpdateCommand(int id, CommandState &state)
{
    if (id == Cmd::FilePrint) {
        const int mode = selectionState();
        state.enabled = mode == SelectionMode::Marked || (mode == SelectionMode::None && m_complete);
        return true;
    }
    return CPrintManager::onUpdateCommand(id, state);
}

void CGopherTextView::status(const QString &text) { m_services.statusText(m_doc, text); }
