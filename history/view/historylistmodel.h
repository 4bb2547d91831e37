#pragma once
// The rows of the history window: the store's entries that pass the
// filter, newest first, in four columns. Rows are drawn on demand, so a
// history of 100,000 entries needs no widget per row.
#include <QAbstractTableModel>
#include <QList>
#include <QString>

class CHistoryStore;
struct HistoryEntry;

class CHistoryListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Title, Url, LastOpened, Times, ColumnCount };

    CHistoryListModel(CHistoryStore &store, QObject *parent = nullptr);

    void setFilter(const QString &filter);
    QString filter() const { return m_filter; }

    // The entry shown in row; null for no such row.
    const HistoryEntry *entryAt(int row) const;
    // The URL as a person reads it: "gopher://..." without the brackets.
    static QString shownUrl(const QByteArray &url);
    static QString shownTime(qint64 ms);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void refresh();
    void takeRows();

    CHistoryStore &m_store;
    QString m_filter;
    QList<int> m_rows;
    // The URL each row shows, shared with the store (no copy of the bytes).
    QList<QByteArray> m_rowUrls;
};
