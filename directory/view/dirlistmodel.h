#pragma once
// The rows of a directory window: one per shown item of the document, in
// document order. The model holds only the document index of each row; the
// items stay the document's, and titles stay bytes until a row is read.
#include <QAbstractListModel>
#include <vector>

class CGopherDir;
class CBookmark;

class CDirListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CDirListModel(const CGopherDir &doc, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    // DisplayRole: the decoded title, for the list's type-ahead search.
    QVariant data(const QModelIndex &index, int role) const override;

    // Adds rows for the document's items that have not been looked at yet,
    // at the end and without a reset, so the selection and scroll position
    // survive a menu arriving in pieces. Items of type '+' are looked at but
    // get no row. Returns the number of rows added.
    int appendNewItems();
    // Drops every row and starts looking from the document's first item.
    void clear();
    // The document is going away: drop every row and never look at it again.
    void detach();

    // -1 when row is out of range.
    qsizetype itemIndex(int row) const;
    // The row showing the document's item i, or -1 when it has none.
    int rowOfItem(qsizetype i) const;
    // Null when row is out of range.
    const CBookmark *item(int row) const;
    // How many of the document's items have been shown or skipped.
    qsizetype itemsLookedAt() const { return m_lookedAt; }

private:
    const CGopherDir *m_doc;
    // Ascending document indexes, one per row: 100,000 rows cost under a
    // megabyte on top of the items.
    std::vector<qsizetype> m_rowItems;
    qsizetype m_lookedAt = 0;
};
