#include "bookmarks/model/bookmarkentries.h"

#include <algorithm>

#include "core/bookmarkarray.h"
#include "core/text.h"

QString CBookmarkEntries::sortKey(const QByteArray &title) { return displayText(title).toCaseFolded(); }

void CBookmarkEntries::reset(const CBookmarkArray &items)
{
    m_entries.clear();
    m_entries.reserve(size_t(items.count()));
    for (qsizetype i = 0; i < items.count(); ++i)
        m_entries.push_back({sortKey(items.at(i).title()), items.at(i).title(), int(i)});
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry &a, const Entry &b) { return a.key < b.key; });
}

int CBookmarkEntries::rowOf(int arrayIndex) const
{
    for (size_t row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].index == arrayIndex)
            return int(row);
    }
    return -1;
}

int CBookmarkEntries::rowFor(const QByteArray &title) const
{
    const QString key = sortKey(title);
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), key,
                                     [](const QString &k, const Entry &e) { return k < e.key; });
    return int(at - m_entries.begin());
}

int CBookmarkEntries::insert(const QByteArray &title, int arrayIndex)
{
    const int row = rowFor(title);
    m_entries.insert(m_entries.begin() + row, Entry{sortKey(title), title, arrayIndex});
    return row;
}

void CBookmarkEntries::removeAt(int row) { m_entries.erase(m_entries.begin() + row); }

void CBookmarkEntries::removeRows(const QList<int> &rows)
{
    std::vector<bool> gone(m_entries.size(), false);
    for (const int row : rows) {
        if (row >= 0 && size_t(row) < gone.size())
            gone[size_t(row)] = true;
    }
    size_t kept = 0;
    for (size_t row = 0; row < m_entries.size(); ++row) {
        if (!gone[row])
            m_entries[kept++] = std::move(m_entries[row]);
    }
    m_entries.resize(kept);
}

void CBookmarkEntries::relink(QList<int> removedIndices)
{
    std::sort(removedIndices.begin(), removedIndices.end());
    for (Entry &entry : m_entries) {
        const auto below = std::lower_bound(removedIndices.cbegin(), removedIndices.cend(), entry.index);
        entry.index -= int(below - removedIndices.cbegin());
    }
}
