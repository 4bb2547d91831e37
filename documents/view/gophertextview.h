#pragma once
// The view of a text window: the document's lines in the text font, painted
// straight from the document (only the rows in sight), scrolled line-wise
// and column-wise by the scroller's arithmetic, marked with the mouse (drag,
// or double click for a word). The marked range lives in the document; the
// view draws it and turns mouse presses into calls on it. Keys, the wheel
// and the scroll bars only scroll; there is no caret.
#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <memory>

#include "core/document.h"
#include "documents/model/gophertextdoc.h"
#include "documents/model/textscroller.h"
#include "printing/view/printmanager.h"

class CTextLineMetrics;
class FontSlots;
class QPrinter;
class Services;
class SharedPrinter;

// What a text view works with; the window template that builds the views holds it.
struct TextViewContext {
    Services *services = nullptr;
    FontSlots *fonts = nullptr;
    SharedPrinter *printer = nullptr;   // null: each view has a printer of its own
};

class CGopherTextView : public QAbstractScrollArea, public DocumentObserver, public CPrintManager {
    Q_OBJECT
public:
    CGopherTextView(CGopherTextDoc *doc, const TextViewContext &context, QWidget *parent = nullptr);
    ~CGopherTextView() override;

    // Scroll codes of the scroll step.
    enum ScrollCode : int {
        LineUp = TextScroller::LineUp,
        LineDown = TextScroller::LineDown,
        PageUp = TextScroller::PageUp,
        PageDown = TextScroller::PageDown,
        ThumbPosition = TextScroller::ThumbPosition,
        ThumbTrack = TextScroller::ThumbTrack,
        Top = TextScroller::Top,
        Bottom = TextScroller::Bottom,
    };

    // --- DocumentObserver ---------------------------------------------------
    void documentChanged(CDocument *doc, const DocumentNotice &notice) override;
    void documentClosing(CDocument *doc) override;

    // --- Printing -------------------------------------------------------------
    QString GetPrintTitle() const override;
    int GetPrintLineCount() const override;
    QString GetPrintLine(int line) const override;
    QFont GetPrintFont() const override;
    bool IsPrintContentComplete() const override { return m_complete; }

    bool onCommand(int id) override;
    bool onUpdateCommand(int id, CommandState &state) override;

    // --- State, for the frame and for tests -------------------------------------
    const TextScroller &scroller() const { return m_scroller; }
    int topLine() const { return m_scroller.topLine(); }
    int horizontalOffset() const { return m_scroller.horizontalOffset(); }
    int visibleLines() const { return m_scroller.visibleLines(); }
    int visibleColumns() const { return m_scroller.visibleColumns(); }
    int lineHeight() const;
    int charWidth() const;
    int selectionState() const;
    TextPosition anchor() const;
    TextPosition movingEnd() const;
    bool verticalBarShown() const { return m_scroller.verticalBarShown(); }
    bool horizontalBarShown() const { return m_scroller.horizontalBarShown(); }
    int verticalPosition() const { return m_scroller.verticalPosition(); }
    bool isAutoScrolling() const { return m_timer.isActive(); }
    // (column, line) under a point of the viewport.
    TextPosition hitTest(QPoint point) const;
    void scrollStep(Qt::Orientation bar, int code, int position = 0);

    // --- For assistive technology --------------------------------------------------
    const CGopherTextDoc *document() const { return m_doc; }
    // Counts every change of the lines or of how they read.
    quint64 textGeneration() const { return m_textGeneration; }
    // Where (column, line) is drawn, in the viewport.
    QRect cellRect(TextPosition position) const;
    void markRange(TextPosition start, TextPosition end);
    void clearMarkingFromOutside();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // A right click drops the marking; true when the click was one.
    bool rightClickClears(const QMouseEvent *event);
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void applyFont();
    void layoutStep();
    void measureView();
    void updateScrollBars();
    void recompute(bool force);
    void showBars();
    void syncBars();
    void syncBarsSoon();
    void barAction(Qt::Orientation orientation, int action);
    void barValueChanged(Qt::Orientation orientation, int value);
    void wheelSteps(Qt::Orientation orientation, int delta);
    void copyFromDocument();
    void clearMarking();
    void markWord(QPoint point);
    void showMarking();
    void status(const QString &text);
    QString positionStatus(int line, int column) const;
    void drawLine(QPainter &painter, int row, int line);
    void readColours();
    void announceSelection();

    CGopherTextDoc *m_doc;
    FontSlots &m_fonts;
    std::unique_ptr<CTextLineMetrics> m_metrics;

    TextScroller m_scroller;
    // The bars as last shown, so an unchanged bar costs no new layout.
    bool m_vBarOn = false;
    bool m_hBarOn = false;
    bool m_layoutGuard = false;
    bool m_settingBars = false;
    // Bars updated at most every so often while the text arrives.
    QBasicTimer m_barTimer;
    bool m_barsBehind = false;
    // Wheel turns smaller than a notch, kept until they add up to one.
    QPoint m_wheelRest;

    QPoint m_lastPointer;
    bool m_autoScroll = false;
    QBasicTimer m_timer;
    QColor m_text, m_window, m_highlight, m_highlightText;
    bool m_complete = false;
    quint64 m_textGeneration = 0;
};
