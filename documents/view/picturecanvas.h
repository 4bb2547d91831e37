#pragma once
// The picture itself, scaled by its zoom, with scroll bars once it is larger
// than the window; a drag moves it, Ctrl and the wheel zoom, and the keys
// + (or =), -, 1 and F zoom in, out, to 1:1 and to fit.
#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>

#include "documents/model/picturezoom.h"

class PictureCanvas : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PictureCanvas(QWidget *parent = nullptr);

    // A new picture keeps the zoom; the first one is fitted.
    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }
    const PictureZoom &zoom() const { return m_zoom; }

    void zoomIn();
    void zoomOut();
    void actualSize();
    void fit();
    // Where the picture's top left corner lies in the viewport.
    QPoint pictureOrigin() const;

signals:
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Applies a zoom step, keeping the point at the viewport's centre in place.
    template <class Step>
    void rezoom(Step step);
    void updateScrollBars();

    QImage m_image;
    PictureZoom m_zoom;
    bool m_dragging = false;
    QPoint m_dragFrom;
};
