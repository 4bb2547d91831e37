#include "directory/view/dirlistmodel.h"

#include <algorithm>

#include "core/text.h"
#include "directory/model/gopherdir.h"

CDirListModel::CDirListModel(const CGopherDir &doc, QObject *parent) : QAbstractListModel(parent), m_doc(&doc) {}

int CDirListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rowItems.size());
}

QVariant CDirListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    const CBookmark *shown = item(index.row());
    return shown ? QVariant(displayText(shown->title())) : QVariant();
}

int CDirListModel::appendNewItems()
{
    if (!m_doc)
        return 0;
    const qsizetype count = m_doc->itemCount();
    std::vector<qsizetype> added;
    for (; m_lookedAt < count; ++m_lookedAt) {
        // Gopher+ uses '+' for lines that describe other items, not for
        // items a person could open.
        if (m_doc->itemAt(m_lookedAt)->type() != '+')
            added.push_back(m_lookedAt);
    }
    if (added.empty())
        return 0;
    const int first = int(m_rowItems.size());
    beginInsertRows({}, first, first + int(added.size()) - 1);
    m_rowItems.insert(m_rowItems.end(), added.begin(), added.end());
    endInsertRows();
    return int(added.size());
}

void CDirListModel::clear()
{
    beginResetModel();
    m_rowItems.clear();
    m_rowItems.shrink_to_fit();
    m_lookedAt = 0;
    endResetModel();
}

void CDirListModel::detach()
{
    clear();
    m_doc = nullptr;
}

qsizetype CDirListModel::itemIndex(int row) const
{
    return (row >= 0 && size_t(row) < m_rowItems.size()) ? m_rowItems[size_t(row)] : -1;
}

int CDirListModel::rowOfItem(qsizetype i) const
{
    const auto hit = std::lower_bound(m_rowItems.begin(), m_rowItems.end(), i);
    return (hit != m_rowItems.end() && *hit == i) ? int(hit - m_rowItems.begin()) : -1;
}

const CBookmark *CDirListModel::item(int row) const
{
    return m_doc ? m_doc->itemAt(itemIndex(row)) : nullptr;
}
