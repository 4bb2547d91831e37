#include "bookmarks/view/bookmarktitlemodel.h"

#include "core/text.h"

int CBookmarkTitleModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_entries.count();
}

QVariant CBookmarkTitleModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return displayText(m_entries.title(index.row()));
    return {};
}

void CBookmarkTitleModel::reset(const CBookmarkArray &items)
{
    beginResetModel();
    m_entries.reset(items);
    endResetModel();
}

int CBookmarkTitleModel::insert(const QByteArray &title, int arrayIndex)
{
    const int row = m_entries.rowFor(title);
    beginInsertRows({}, row, row);
    m_entries.insert(title, arrayIndex);
    endInsertRows();
    return row;
}

void CBookmarkTitleModel::removeRows(const QList<int> &rows)
{
    beginResetModel();
    m_entries.removeRows(rows);
    endResetModel();
}

void CBookmarkTitleModel::removeRow(int row)
{
    beginRemoveRows({}, row, row);
    m_entries.removeAt(row);
    endRemoveRows();
}
