#pragma once
// The titles of one category as the Bookmark Editor lists them: sorted
// without regard to letter case, each linked to the position of its
// bookmark in the category's array, which keeps the file's order. Two
// bookmarks with one title are two entries.
#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

class CBookmarkArray;

class CBookmarkEntries {
public:
    // One entry per bookmark; equal titles keep their array order.
    void reset(const CBookmarkArray &items);
    void clear() { m_entries.clear(); }

    int count() const { return int(m_entries.size()); }
    const QByteArray &title(int row) const { return m_entries[size_t(row)].title; }
    int arrayIndex(int row) const { return m_entries[size_t(row)].index; }
    // The row linked to that array index, or -1.
    int rowOf(int arrayIndex) const;

    // The row a title would take: after every entry that sorts before it or
    // equal to it.
    int rowFor(const QByteArray &title) const;
    // Returns the row the entry took.
    int insert(const QByteArray &title, int arrayIndex);
    void removeAt(int row);
    // Several at once, in one pass however many there are.
    void removeRows(const QList<int> &rows);

    // After the bookmarks at removedIndices left the array, each entry moves
    // down by one for every removed index below its own.
    void relink(QList<int> removedIndices);

    // Letter case folded, for lists that sort names the same way.
    static QString sortKey(const QByteArray &title);

private:
    struct Entry {
        QString key;
        QByteArray title;
        int index;
    };
    std::vector<Entry> m_entries;
};
