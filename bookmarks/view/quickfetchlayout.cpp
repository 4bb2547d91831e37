#include "bookmarks/view/quickfetchlayout.h"

#include <QtGlobal>

namespace {
constexpr int kLeastListSide = 24;
}

QuickFetchLayout QuickFetchLayout::arranged(QSize client) const
{
    QuickFetchLayout next = *this;
    const int m = margin;
    const int bw = ok.width(), bh = ok.height();
    const int w = client.width(), h = client.height();
    const int listBottom = h - 2 * m - bh;
    next.categories.setBottom(listBottom - 1);
    next.bookmarks.setBottom(listBottom - 1);
    next.bookmarks.setWidth(w - m - bookmarks.left());
    const int x = (w - 2 * m - 3 * bw) / 2;
    const int y = h - m - bh;
    next.ok.moveTopLeft({x, y});
    next.cancel = QRect(QPoint(x + bw + m, y), cancel.size());
    next.help = QRect(QPoint(x + 2 * (bw + m), y), help.size());
    return next;
}

QSize QuickFetchLayout::minimumClient() const
{
    const int m = margin;
    const int width = qMax(bookmarks.left() + kLeastListSide + m, 3 * ok.width() + 4 * m);
    const int height = qMax(categories.top(), bookmarks.top()) + kLeastListSide + 2 * m + ok.height();
    return {width, height};
}
