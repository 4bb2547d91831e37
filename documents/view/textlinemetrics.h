#pragma once
// Widths of a text line as the text view draws it: tabs stop every eight
// average character widths, everything else advances by the font.
#include <QFontMetrics>
#include <QString>

class QPainter;

class CTextLineMetrics {
public:
    explicit CTextLineMetrics(const QFontMetrics &metrics);

    int lineHeight() const { return m_lineHeight; }
    int charWidth() const { return m_charWidth; }
    // Width of the first count characters of text.
    int extent(const QString &text, qsizetype count) const;
    int extent(const QString &text) const { return extent(text, text.size()); }
    // Column under x pixels (from the line's start) in text.
    int columnAt(const QString &text, int x) const;
    // Draws text[from, to) at the x its prefix gives, baseline y.
    void draw(QPainter &painter, const QString &text, qsizetype from, qsizetype to, int baseline) const;

private:
    QFontMetrics m_metrics;
    int m_lineHeight;
    int m_charWidth;
};
