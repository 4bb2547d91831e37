#include "documents/view/picturecanvas.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

PictureCanvas::PictureCanvas(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

void PictureCanvas::setImage(const QImage &image)
{
    m_image = image;
    m_zoom.setPictureSize(image.size());
    updateScrollBars();
    viewport()->update();
    emit zoomChanged();
}

QPoint PictureCanvas::pictureOrigin() const
{
    const QSize shown = m_zoom.scaledSize();
    const QSize room = viewport()->size();
    const int x = shown.width() <= room.width() ? (room.width() - shown.width()) / 2 : -horizontalScrollBar()->value();
    const int y = shown.height() <= room.height() ? (room.height() - shown.height()) / 2 : -verticalScrollBar()->value();
    return {x, y};
}

void PictureCanvas::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(viewport());
    // Only the part inside the viewport is drawn, whatever the zoom: the
    // cost follows the window, not the picture.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom.scale() < 1.0);
    painter.drawImage(QRect(pictureOrigin(), m_zoom.scaledSize()), m_image);
}

void PictureCanvas::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const bool fitted = m_zoom.isFitted();
    updateScrollBars();
    if (fitted)
        emit zoomChanged();
}

void PictureCanvas::updateScrollBars()
{
    // The scroll bars take room from the viewport, which changes a fitted
    // scale: fitted pictures never need them.
    if (m_zoom.isFitted()) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    m_zoom.setViewportSize(viewport()->size());
    const QSize shown = m_zoom.scaledSize();
    const QSize room = viewport()->size();
    horizontalScrollBar()->setRange(0, qMax(0, shown.width() - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setSingleStep(qMax(1, room.width() / 20));
    verticalScrollBar()->setRange(0, qMax(0, shown.height() - room.height()));
    verticalScrollBar()->setPageStep(room.height());
    verticalScrollBar()->setSingleStep(qMax(1, room.height() / 20));
}

template <class Step>
void PictureCanvas::rezoom(Step step)
{
    const QSize before = m_zoom.scaledSize();
    const QPoint centre(viewport()->width() / 2, viewport()->height() / 2);
    const QPoint origin = pictureOrigin();
    const double fx = before.width() > 0 ? double(centre.x() - origin.x()) / before.width() : 0.5;
    const double fy = before.height() > 0 ? double(centre.y() - origin.y()) / before.height() : 0.5;
    step();
    updateScrollBars();
    const QSize after = m_zoom.scaledSize();
    horizontalScrollBar()->setValue(int(fx * after.width()) - centre.x());
    verticalScrollBar()->setValue(int(fy * after.height()) - centre.y());
    viewport()->update();
    emit zoomChanged();
}

void PictureCanvas::zoomIn() { rezoom([this] { m_zoom.zoomIn(); }); }
void PictureCanvas::zoomOut() { rezoom([this] { m_zoom.zoomOut(); }); }
void PictureCanvas::actualSize() { rezoom([this] { m_zoom.actualSize(); }); }
void PictureCanvas::fit() { rezoom([this] { m_zoom.fit(); }); }

void PictureCanvas::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomIn(); return;
    case Qt::Key_Minus: zoomOut(); return;
    case Qt::Key_1: actualSize(); return;
    case Qt::Key_F: fit(); return;
    default: QAbstractScrollArea::keyPressEvent(event);
    }
}

void PictureCanvas::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0)
            zoomIn();
        else if (event->angleDelta().y() < 0)
            zoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PictureCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragFrom = event->position().toPoint();
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void PictureCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        const QPoint at = event->position().toPoint();
        const QPoint moved = at - m_dragFrom;
        m_dragFrom = at;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void PictureCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        viewport()->unsetCursor();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void PictureCanvas::scrollContentsBy(int, int) { viewport()->update(); }
