#pragma once
// The scale a picture is shown at: fitted to the window (never enlarged), or
// a zoom step chosen by the user, and the size it then takes on screen.
// Plain arithmetic, so the steps and bounds are tested without a widget.
#include <QSize>

class PictureZoom {
public:
    // Steps of the square root of two, from 1/16 to 16 times.
    static constexpr int MinStep = -8;
    static constexpr int MaxStep = 8;

    void setPictureSize(const QSize &size) { m_picture = size; }
    void setViewportSize(const QSize &size) { m_viewport = size; }

    // Fitted: follows the window's size until the user zooms.
    bool isFitted() const { return m_fitted; }
    void fit() { m_fitted = true; }
    void actualSize();
    // The next step above or below the scale shown now; false at the bound.
    bool zoomIn();
    bool zoomOut();

    // The scale shown now.
    double scale() const;
    // The picture's size at that scale, at least one pixel each way.
    QSize scaledSize() const;
    // The scale in percent, rounded.
    int percent() const;

private:
    double fittedScale() const;
    static double stepScale(int step);

    QSize m_picture;
    QSize m_viewport;
    bool m_fitted = true;
    int m_step = 0;
};
