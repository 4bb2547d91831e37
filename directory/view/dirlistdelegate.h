#pragma once
// How one directory row is drawn: the item's 16 x 16 type icon at the left
// edge and the title after it, in the directory font, with the palette's
// selection colours. Rows all have one height, so the list never measures
// more than the rows it paints.
#include <QAbstractItemDelegate>
#include <QFont>
#include <QFontMetrics>

class ItemIcons;
class CDirListModel;

// Where the icon and the title go in a row, from the font's metrics and
// the icon's size; plain arithmetic so tests can check it directly.
struct DirRowLayout {
    // lineHeight: the font's height plus external leading.
    DirRowLayout(int lineHeight, int ascent, int iconWidth, int iconHeight);

    int rowHeight = 0;   // the line height, at least 16
    int iconY = 0;       // icon top, below the row's top
    int textTop = 0;     // top of the title's line, below the row's top
    int textX = 0;       // title's left edge, right of the row's left edge
    int ascent = 0;
};

class CDirListDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    // The row colours are the list's palette as each row is painted, so a
    // dark theme or a style sheet set later is followed.
    CDirListDelegate(const CDirListModel &model, ItemIcons &icons, QObject *parent = nullptr);

    // Takes a new font: new row height, and the widest title is measured
    // again as rows are painted.
    void setFont(const QFont &font);
    const QFont &font() const { return m_font; }
    const DirRowLayout &layout() const { return m_layout; }
    int rowHeight() const { return m_layout.rowHeight; }
    // The width a row needs to show the widest title painted so far.
    int extent() const { return m_extent; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Every row: the extent by the row height.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const CDirListModel &m_model;
    ItemIcons &m_icons;
    QFont m_font;
    QFontMetrics m_metrics;
    DirRowLayout m_layout;
    // Grows as wider titles are painted, so the horizontal scroll bar
    // reaches the longest title without measuring rows nobody looked at.
    mutable int m_extent = 0;
};
