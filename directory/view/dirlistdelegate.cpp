#include "directory/view/dirlistdelegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include "core/bookmark.h"
#include "directory/view/dirlistmodel.h"
#include "toolkit/itemicons.h"

namespace {
constexpr int kMinimumRowHeight = 16;
// A row shows at most this many characters of its title: wider than any
// screen, while shaping a server's 64 KiB title on every paint would freeze
// the window for a tenth of a second each time.
constexpr qsizetype kMaxShownCharacters = 1024;

QString shownTitle(QString title)
{
    if (title.size() > kMaxShownCharacters)
        title.truncate(title.at(kMaxShownCharacters - 1).isHighSurrogate() ? kMaxShownCharacters - 1
                                                                             : kMaxShownCharacters);
    return title;
}

DirRowLayout layoutFor(const QFont &font)
{
    const QFontMetrics metrics(font);
    return DirRowLayout(metrics.height() + qMax(0, metrics.leading()), metrics.ascent(), ItemIcons::Size,
                        ItemIcons::Size);
}
}

DirRowLayout::DirRowLayout(int lineHeight, int fontAscent, int iconWidth, int iconHeight)
    : rowHeight(qMax(lineHeight, kMinimumRowHeight)), ascent(fontAscent)
{
    if (iconHeight > lineHeight) {
        // A small font sits at the bottom of the icon's row.
        textTop = iconHeight - lineHeight;
    } else if (iconHeight < lineHeight) {
        // A line taller than the icon: the icon stands on the baseline
        // when the letters rise above it, else at the bottom of the line.
        iconY = iconHeight >= fontAscent ? lineHeight - iconHeight : fontAscent - iconHeight;
    }
    textX = iconWidth * 3 / 2 + 1;
}

CDirListDelegate::CDirListDelegate(const CDirListModel &model, ItemIcons &icons, QObject *parent)
    : QAbstractItemDelegate(parent),
      m_model(model),
      m_icons(icons),
      m_metrics(m_font),
      m_layout(layoutFor(m_font))
{
}

void CDirListDelegate::setFont(const QFont &font)
{
    m_font = font;
    m_metrics = QFontMetrics(font);
    m_layout = layoutFor(font);
    m_extent = 0;
}

void CDirListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect row = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &colours = option.palette;
    painter->fillRect(row, colours.color(selected ? QPalette::Highlight : QPalette::Base));

    const int shown = index.row();
    if (m_model.itemIndex(shown) < 0)
        return;
    // The icon depends on the type and the ask flag alone: an item with just
    // those stands in for the stored one, and a retype goes back to it.
    CBookmark probe;
    const char type = m_model.type(shown);
    probe.setType(type);
    probe.setAsk(m_model.flags(shown) & CBookmark::AskFlag);
    const QPixmap icon = m_icons.iconFor(probe, painter->device()->devicePixelRatioF());
    if (probe.type() != type)
        m_model.retype(shown, probe.type());
    painter->drawPixmap(row.left(), row.top() + m_layout.iconY, icon);

    const QString title = shownTitle(m_model.titleText(shown));
    painter->setFont(m_font);
    painter->setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(row.left() + m_layout.textX, row.top() + m_layout.textTop + m_layout.ascent, title);

    const int needed = m_layout.textX + m_metrics.horizontalAdvance(title);
    if (needed > m_extent) {
        m_extent = needed;
        // The list lays its rows out again, a little later, at the new width.
        emit const_cast<CDirListDelegate *>(this)->sizeHintChanged(index);
    }
}

QSize CDirListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {m_extent, m_layout.rowHeight};
}
