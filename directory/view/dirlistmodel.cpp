#include "directory/view/dirlistmodel.h"

#include <algorithm>
#include <limits>

#include "core/itemtypes.h"


CDirListModel::CDirListModel(CGopherDir &doc, QObject *parent) : QAbstractListModel(parent), m_doc(&doc) {}

int CDirListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QModelIndex CDirListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || row >= m_rows || column != 0 || parent.isValid())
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
    // Gopher+ uses '+' for lines that describe other items, not for items a
    // person could open; every one of them so far is before count.
    const qsizetype hidden = qsizetype(m_doc->plusItems().size());
    const int added = int((count - m_lookedAt) - (hidden - m_hidden));
    m_lookedAt = count;
    m_hidden = hidden;
    if (added <= 0)
        return 0;
    beginInsertRows({}, m_rows, m_rows + added - 1);
    m_rows += added;
    endInsertRows();
    return added;
}

void CDirListModel::clear()
{
    beginResetModel();
    m_rows = 0;
    m_lookedAt = 0;
    m_hidden = 0;
    endResetModel();
}

void CDirListModel::detach()
{
    clear();
    m_doc = nullptr;
}

qsizetype CDirListModel::itemIndex(int row) const
{
    if (row < 0 || row >= m_rows)
        return -1;
    if (m_hidden == 0)
        return row;
    // The k-th '+' item p[k] comes after p[k] - k rows: a row is its item's
    // index less the '+' items before it.
    const auto plus = m_doc->plusItems().begin();
    qsizetype before = 0;
    for (qsizetype step = m_hidden; step > 0;) {
        const qsizetype half = step / 2;
        if (qsizetype(plus[before + half]) - (before + half) <= row) {
            before += half + 1;
            step -= half + 1;
        } else {
            step = half;
        }
    }
    return row + before;
}

int CDirListModel::rowOfItem(qsizetype i) const
{
    if (i < 0 || i >= m_lookedAt || !m_doc)
        return -1;
    const auto plus = m_doc->plusItems().begin();
    const auto hit = std::lower_bound(plus, plus + m_hidden, quint32(i));
    if (hit != plus + m_hidden && *hit == i)
        return -1;
    return int(i - (hit - plus));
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
