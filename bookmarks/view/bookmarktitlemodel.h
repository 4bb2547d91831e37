#pragma once
// The editor's list of titles as a view model over CBookmarkEntries, so a
// category of ten thousand bookmarks is listed in one sort and one reset,
// and the selection follows entries as they come and go.
#include <QAbstractListModel>

#include "bookmarks/model/bookmarkentries.h"

class CBookmarkTitleModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const CBookmarkEntries &entries() const { return m_entries; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void reset(const CBookmarkArray &items);
    int insert(const QByteArray &title, int arrayIndex);
    void removeRow(int row);
    // Told to views as a reset: row by row, thousands of removals would each
    // walk the selection.
    void removeRows(const QList<int> &rows);
    void relink(const QList<int> &removedIndices) { m_entries.relink(removedIndices); }

private:
    CBookmarkEntries m_entries;
};
