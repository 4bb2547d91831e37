#include "documents/view/textlinemetrics.h"

#include <QPainter>

CTextLineMetrics::CTextLineMetrics(const QFontMetrics &metrics) : m_metrics(metrics)
{
    const int height = metrics.height() + metrics.leading();
    m_lineHeight = height > 0 ? height : 16;
    const int width = metrics.averageCharWidth();
    m_charWidth = width > 0 ? width : 12;
}

int CTextLineMetrics::extent(const QString &text, qsizetype count) const
{
    count = qBound<qsizetype>(0, count, text.size());
    const int tabStop = 8 * m_charWidth;
    int x = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (text.at(i) != u'\t')
            continue;
        x += m_metrics.horizontalAdvance(text.mid(from, i - from));
        x = (x / tabStop + 1) * tabStop;
        from = i + 1;
    }
    return x + m_metrics.horizontalAdvance(text.mid(from, count - from));
}

int CTextLineMetrics::columnAt(const QString &text, int x) const
{
    int k = qMax(0, x / m_charWidth);
    if (k == 0 || text.isEmpty())
        return 0;
    if (x >= extent(text))
        return int(text.size());
    k = qMin(k, int(text.size()));
    // The average width is a first guess; walk to the character under x.
    for (int e = extent(text, k); e > x && k > 0; e = extent(text, k))
        k -= qMax(1, (e - x) / m_charWidth);
    k = qMax(k, 0);
    while (extent(text, k) < x && k < text.size())
        ++k;
    return qMax(0, k - 1);
}

void CTextLineMetrics::draw(QPainter &painter, const QString &text, qsizetype from, qsizetype to,
                            int baseline) const
{
    const int tabStop = 8 * m_charWidth;
    int x = from > 0 ? extent(text, from) : 0;
    qsizetype start = from;
    for (qsizetype i = from; i <= to; ++i) {
        if (i < to && text.at(i) != u'\t')
            continue;
        const QString part = text.mid(start, i - start);
        painter.drawText(x, baseline, part);
        // Measuring a part costs as much as drawing it: only when a tab follows.
        if (i < to)
            x = ((x + m_metrics.horizontalAdvance(part)) / tabStop + 1) * tabStop;
        start = i + 1;
    }
}
