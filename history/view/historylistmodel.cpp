#include "history/view/historylistmodel.h"

#include <QDateTime>

#include "core/text.h"
#include "history/model/historystore.h"

CHistoryListModel::CHistoryListModel(CHistoryStore &store, QObject *parent) : QAbstractTableModel(parent), m_store(store)
{
    connect(&m_store, &CHistoryStore::changed, this, &CHistoryListModel::refresh);
    m_rows = m_store.matching(m_filter);
}

void CHistoryListModel::refresh()
{
    beginResetModel();
    m_rows = m_store.matching(m_filter);
    endResetModel();
}

void CHistoryListModel::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    refresh();
}

const HistoryEntry *CHistoryListModel::entryAt(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    const QList<HistoryEntry> &entries = m_store.entries();
    const int at = m_rows[row];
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
    case Title: return QStringLiteral("Title");
    case Url: return QStringLiteral("URL");
    case LastOpened: return QStringLiteral("Last opened");
    case Times: return QStringLiteral("Times");
    default: return {};
    }
}
