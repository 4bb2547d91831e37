#pragma once
// The view of a text window: the document's lines in the text font, painted
// straight from the document (only the rows in sight), scrolled line-wise
// and column-wise, marked with the mouse (drag, or double click for a word),
// with the marked range written into the document for Save, Copy, Find and
// printing. Keys only scroll; there is no caret.
#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <memory>

#include "core/document.h"
#include "documents/model/gophertextdoc.h"
#include "printing/view/printmanager.h"

class CTextLineMetrics;
class FontSlots;
class QPrinter;
class Services;

// What a text view works with; the window template that builds the views holds it.
struct TextViewContext {
    Services *services = nullptr;
    FontSlots *fonts = nullptr;
    QPrinter *printer = nullptr;   // null: each view has a printer of its own
};

class CGopherTextView : public QAbstractScrollArea, public DocumentObserver, public CPrintManager {
    Q_OBJECT
public:
    CGopherTextView(CGopherTextDoc *doc, const TextViewContext &context, QWidget *parent = nullptr);
    ~CGopherTextView() override;

    // Scroll codes of the scroll step.
    enum ScrollCode : int { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom };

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
    int topLine() const { return m_topLine; }
    int horizontalOffset() const { return m_hOffset; }
    int visibleLines() const { return m_visibleLines; }
    int visibleColumns() const { return m_visibleColumns; }
    int lineHeight() const;
    int charWidth() const;
    int selectionState() const { return m_state; }
    TextPosition anchor() const { return m_anchor; }
    TextPosition movingEnd() const { return m_movingEnd; }
    bool verticalBarShown() const { return m_vShown; }
    bool horizontalBarShown() const { return m_hShown; }
    int verticalPosition() const { return m_vPos; }
    bool isAutoScrolling() const { return m_timer.isActive(); }
    // (column, line) under a point of the viewport.
    TextPosition hitTest(QPoint point) const;
    void scrollStep(Qt::Orientation bar, int code, int position = 0);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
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
    void updateScrollBars();
    void recompute(bool force);
    void copyFromDocument();
    void setState(int state);
    void clearMarking();
    void markWord(QPoint point);
    void showMarking();
    void status(const QString &text);
    QString positionStatus(int line, int column) const;
    void drawLine(QPainter &painter, int row, int line);

    CGopherTextDoc *m_doc;
    FontSlots &m_fonts;
    std::unique_ptr<CTextLineMetrics> m_metrics;

    int m_topLine = 0;
    int m_bottomLine = 0;
    int m_lineCount = 0;
    int m_visibleLines = 0;
    int m_longestLine = 0;
    int m_visibleColumns = 0;
    int m_rows = 0;
    int m_hOffset = 0;
    int m_vPos = 0;
    bool m_hShown = false;
    bool m_vShown = false;
    bool m_layoutGuard = false;
    bool m_settingBars = false;
    bool m_atBottom = false;

    int m_state = SelectionMode::None;
    TextPosition m_anchor;
    TextPosition m_movingEnd;
    QPoint m_lastPointer;
    bool m_autoScroll = false;
    QBasicTimer m_timer;
    QColor m_text, m_window, m_highlight, m_highlightText;
    bool m_complete = false;
};
