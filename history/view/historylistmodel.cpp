/*
 * Shows the history store as a table, one row per entry that passes the filter. The rows are
 * positions in the store's sorted list, taken together with a copy of each row's URL. When the
 * store or the filter changes, both are taken anew, and the old URL copies tell where each
 * persistent index has to move. Cell texts are read from the store on demand.
 */
#include "history/view/historylistmodel.h"

#include <QDateTime>
#include <QHash>

#include "core/text.h"
#include "history/model/historystore.h"

CHistoryListModel::CHistoryListModel(CHistoryStore &store, QObject *parent) : QAbstractTableModel(parent), m_store(store)
{
    connect(&m_store, &CHistoryStore::changed, this, &CHistoryListModel::refresh);
    takeRows();
}

void CHistoryListModel::takeRows()
{
    // matching() sorts the store before it numbers the rows, so these positions fit the list that
    // entries() returns next. They hold only until the store changes.
    m_rows = m_store.matching(m_filter);
    const QList<HistoryEntry> &entries = m_store.entries();
    m_rowUrls.clear();
    m_rowUrls.reserve(m_rows.size());
    for (int at : m_rows)
        m_rowUrls.append(entries[at].url);
}

void CHistoryListModel::refresh()
{
    // A new order rather than a new model: the marks, the current entry and
    // a press under way stay with their entries, whichever row they move to.
    emit layoutAboutToBeChanged();
    // Asked for only after the signal above, since selection models and views may make persistent
    // indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    QList<QByteArray> urls;
    urls.reserve(before.size());
    QHash<QByteArray, int> newRow;
    // The store has changed already: what a row showed is in the snapshot.
    for (const QModelIndex &index : before) {
        const QByteArray url = m_rowUrls.value(index.row());
        urls.append(url);
        // -1 stands for an entry that is gone or filtered out, until the pass below finds its row.
        // Cells of one row share a key.
        if (!url.isEmpty())
            newRow.insert(url, -1);
    }
    takeRows();
    if (!newRow.isEmpty()) {
        for (int row = 0; row < int(m_rowUrls.size()); ++row) {
            const auto it = newRow.find(m_rowUrls[row]);
            if (it != newRow.end())
                *it = row;
        }
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = urls[i].isEmpty() ? -1 : newRow.value(urls[i], -1);
        // With no filter, an entry opened again moves from row 3 to row 0, and its index (3, 1)
        // becomes (0, 1). An invalid index drops the mark of an entry no longer shown.
        after.append(row >= 0 ? index(row, before[i].column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void CHistoryListModel::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    refresh();
}

// The pointer leads into the store's own list, so use it at once and don't keep it across a
// change.
const HistoryEntry *CHistoryListModel::entryAt(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    const QList<HistoryEntry> &entries = m_store.entries();
    const int at = m_rows[row];
    // The store may have shrunk since the rows were taken.
    return at < int(entries.size()) ? &entries[at] : nullptr;
}

QString CHistoryListModel::shownUrl(const QByteArray &url)
{
    QByteArray bare = url;
    if (bare.startsWith("<URL=") && bare.endsWith('>'))
        bare = bare.mid(5, bare.size() - 6);
    return displayText(bare);
}

QString CHistoryListModel::shownTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

int CHistoryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CHistoryListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CHistoryListModel::data(const QModelIndex &index, int role) const
{
    const HistoryEntry *entry = entryAt(index.row());
    if (!entry || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    switch (index.column()) {
    case Title: return displayText(entry->title);
    case Url: return shownUrl(entry->url);
    case LastOpened: return shownTime(entry->time);
    case Times: return QString::number(entry->count);
    default: return {};
    }
}

QVariant CHistoryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Title: return tr("Title");
    case Url: return tr("URL");
    case LastOpened: return tr("Last opened");
    //: how many times the entry was opened
    case Times: return tr("Times");
    default: return {};
    }
}
