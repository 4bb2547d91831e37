#include "services/view/phonelayout.h"

#include <QtGlobal>

PhoneLayout PhoneLayout::compute(const PhoneMetrics &m, QSize window)
{
    const int W = m.maxCharWidth;
    const int A = m.averageCharWidth;
    const int H = m.height;
    const int T = m.labelHeight;
    const int labelRow = T * 5 / 4;

    PhoneLayout layout;
    const int buttonBottom = H + T * 3 / 2 + H / 2 + T * 8 / 5;
    layout.minimum = QSize(m.fieldsWidth + m.buttonTextWidth + 34 * A + 2 * W + 3, buttonBottom + H + 2 * labelRow);
    const int width = qMax(window.width(), layout.minimum.width());
    const int height = qMax(window.height(), layout.minimum.height());

    layout.searchLabel = QRect(W, H, m.searchForWidth, labelRow);
    const int editLeft = W + m.searchForWidth + A;
    layout.edit = QRect(editLeft, H, width - W - editLeft, T * 3 / 2);

    const int row2 = H + T * 3 / 2 + H / 2;
    layout.fieldsLabel = QRect(W + m.searchForWidth - m.fieldsWidth, row2, m.fieldsWidth, T);
    layout.fields = QRect(editLeft, row2, 32 * A, T * 3 / 2);
    layout.droppedHeight = 10 * labelRow;
    layout.button = QRect(width - W - m.buttonTextWidth, row2, m.buttonTextWidth, T * 8 / 5);

    const int listTop = row2 + T * 8 / 5 + H / 2;
    layout.list = QRect(W, listTop, width - 2 * W, height - H / 2 - listTop);
    return layout;
}
