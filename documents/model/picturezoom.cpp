#include "documents/model/picturezoom.h"

#include <algorithm>
#include <cmath>

double PictureZoom::stepScale(int step) { return std::pow(2.0, step / 2.0); }

double PictureZoom::fittedScale() const
{
    if (m_picture.isEmpty() || m_viewport.isEmpty())
        return 1.0;
    const double across = double(m_viewport.width()) / m_picture.width();
    const double down = double(m_viewport.height()) / m_picture.height();
    // A small picture stays sharp at its own size rather than blown up.
    return std::min({1.0, across, down});
}

double PictureZoom::scale() const { return m_fitted ? fittedScale() : stepScale(m_step); }

void PictureZoom::actualSize()
{
    m_fitted = false;
    m_step = 0;
}

bool PictureZoom::zoomIn()
{
    const double now = scale();
    for (int step = MinStep; step <= MaxStep; ++step) {
        // A little slack: the fitted scale may lie a hair below a step.
        if (stepScale(step) > now * 1.0001) {
            m_fitted = false;
            m_step = step;
            return true;
        }
    }
    return false;
}

bool PictureZoom::zoomOut()
{
    const double now = scale();
    for (int step = MaxStep; step >= MinStep; --step) {
        if (stepScale(step) < now * 0.9999) {
            m_fitted = false;
            m_step = step;
            return true;
        }
    }
    return false;
}

QSize PictureZoom::scaledSize() const
{
    if (m_picture.isEmpty())
        return {};
    const double s = scale();
    return {std::max(1, int(std::lround(m_picture.width() * s))), std::max(1, int(std::lround(m_picture.height() * s)))};
}

int PictureZoom::percent() const { return int(std::lround(scale() * 100)); }
