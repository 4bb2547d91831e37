#include "directory/view/dirlistmodel.h"

#include <algorithm>
#include <limits>

#include "core/itemtypes.h"


CDirListModel::CDirListModel(CGopherDir &doc, QObject *parent) : QAbstractListModel(parent), m_doc(&doc) {}

int CDirListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rowItems.size());
}

QModelIndex CDirListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || size_t(row) >= m_rowItems.size() || column != 0 || parent.isValid())
        return {};
    return createIndex(row, 0);
}

QVariant CDirListModel::data(const QModelIndex &index, int role) const
{
    const qsizetype i = itemIndex(index.row());
    if (!m_doc || i < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole: return m_doc->shownText(m_doc->titleAt(i));
    // The icon says what kind of item a row is; a screen reader says it in words.
    case Qt::AccessibleDescriptionRole: return QString::fromLatin1(ItemTypes::typeName(m_doc->typeAt(i)));
    default: return {};
    }
}

int CDirListModel::appendNewItems()
{
    if (!m_doc)
        return 0;
    const qsizetype count = m_doc->itemCount();
    std::vector<quint32> added;
    for (; m_lookedAt < count; ++m_lookedAt) {
        // Gopher+ uses '+' for lines that describe other items, not for
        // items a person could open.
        if (m_doc->typeAt(m_lookedAt) != '+')
            added.push_back(quint32(m_lookedAt));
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
    if (i < 0 || i > qsizetype(std::numeric_limits<quint32>::max()))
        return -1;
    const auto hit = std::lower_bound(m_rowItems.begin(), m_rowItems.end(), quint32(i));
    return (hit != m_rowItems.end() && *hit == i) ? int(hit - m_rowItems.begin()) : -1;
}

QByteArrayView CDirListModel::title(int row) const
{
    const qsizetype i = itemIndex(row);
    return (m_doc && i >= 0) ? m_doc->titleAt(i) : QByteArrayView();
}

QString CDirListModel::titleText(int row) const
{
    const qsizetype i = itemIndex(row);
    return (m_doc && i >= 0) ? m_doc->shownText(m_doc->titleAt(i)) : QString();
}

char CDirListModel::type(int row) const
{
    const qsizetype i = itemIndex(row);
    return (m_doc && i >= 0) ? m_doc->typeAt(i) : '\0';
}

quint8 CDirListModel::flags(int row) const
{
    const qsizetype i = itemIndex(row);
    return (m_doc && i >= 0) ? m_doc->flagsAt(i) : 0;
}

DirItem CDirListModel::item(int row) const
{
    return m_doc ? m_doc->itemAt(itemIndex(row)) : DirItem();
}

void CDirListModel::retype(int row, char type) const
{
    if (m_doc)
        m_doc->retypeItem(itemIndex(row), type);
}
