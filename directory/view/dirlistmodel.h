#pragma once
// The rows of a directory window: one per shown item of the document, in
// document order. The model holds no state per row; the items stay the
// document's, rows read their title, type and flags in place
// and titles stay bytes until a row is read.
#include <QAbstractListModel>
#include <QByteArrayView>
#include <vector>

#include "directory/model/gopherdir.h"

class CDirListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The model may retype the document's items (see retype()).
    explicit CDirListModel(CGopherDir &doc, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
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
    // Read in place; empty, 0 and 0 when row is out of range.
    QByteArrayView title(int row) const;
    // The title as the window shows it, in the window's encoding.
    QString titleText(int row) const;
    char type(int row) const;
    quint8 flags(int row) const;
    // The row's item, built; false when row is out of range.
    DirItem item(int row) const;
    // The icon lookup retypes, for good, an item whose type has no picture,
    // so that it opens nothing afterwards; this is the only change a view
    // makes to the document's items.
    void retype(int row, char type) const;
    // How many of the document's items have been shown or skipped.
    qsizetype itemsLookedAt() const { return m_lookedAt; }

private:
    CGopherDir *m_doc;
    // Rows are the items looked at, less those of type '+': the document's
    // list of those maps a row to its item, so the rows cost nothing per row.
    int m_rows = 0;
    qsizetype m_lookedAt = 0;
    // How many of the document's '+' items have been looked at.
    qsizetype m_hidden = 0;
};
