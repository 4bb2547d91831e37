#include "services/view/phonelist.h"

#include <QPainter>
#include <QPalette>

#include "core/text.h"
#include "services/model/phonetext.h"

CPhoneListModel::CPhoneListModel(const CPhoneText *doc, QObject *parent) : QAbstractListModel(parent), m_doc(doc) {}

int CPhoneListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

QVariant CPhoneListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows)
        return {};
    return lineText(index.row());
}

QString CPhoneListModel::lineText(int row) const { return m_doc ? m_doc->shownText(m_doc->response(row)) : QString(); }

void CPhoneListModel::showRows(int count)
{
    if (count <= m_rows)
        return;
    beginInsertRows({}, m_rows, count - 1);
    m_rows = count;
    endInsertRows();
}

void CPhoneListModel::clear()
{
    if (m_rows == 0)
        return;
    beginResetModel();
    m_rows = 0;
    endResetModel();
}

void CPhoneListModel::detach()
{
    clear();
    m_doc = nullptr;
}

CPhoneListDelegate::CPhoneListDelegate(const CPhoneListModel &model, const QPalette &palette, QObject *parent)
    : QAbstractItemDelegate(parent), m_model(model), m_metrics(m_font),
      m_window(palette.color(QPalette::Base)), m_windowText(palette.color(QPalette::Text)),
      m_highlight(palette.color(QPalette::Highlight)), m_highlightText(palette.color(QPalette::HighlightedText))
{
    setFont(m_font);
}

void CPhoneListDelegate::setFont(const QFont &font)
{
    m_font = font;
    m_metrics = QFontMetrics(font);
    m_rowHeight = m_metrics.height() + qMax(0, m_metrics.leading());
    m_extent = 0;
}

bool CPhoneListDelegate::widenFor(const QString &text)
{
    const int width = m_metrics.horizontalAdvance(text);
    if (width <= m_extent)
        return false;
    m_extent = width;
    return true;
}

void CPhoneListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected ? m_highlight : m_window);
    painter->setFont(m_font);
    painter->setPen(selected ? m_highlightText : m_windowText);
    painter->drawText(option.rect.left(), option.rect.top() + m_metrics.ascent(), m_model.lineText(index.row()));
}

QSize CPhoneListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {m_extent, m_rowHeight};
}
