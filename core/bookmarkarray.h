#pragma once
// An ordered array that owns its items. Each item lives in its own
// allocation, so a reference to an item stays valid while the array grows or
// others are inserted and removed: views keep pointers to the items they
// show. The array itself is one block of pointers, so 100,000 items cost one
// pointer each beyond the items.
#include <memory>
#include <vector>

#include <QtGlobal>

#include "core/bookmark.h"

class CBookmarkArray {
public:
    CBookmarkArray() = default;
    CBookmarkArray(const CBookmarkArray &) = delete;
    CBookmarkArray &operator=(const CBookmarkArray &) = delete;
    CBookmarkArray(CBookmarkArray &&) = default;
    CBookmarkArray &operator=(CBookmarkArray &&) = default;

    qsizetype count() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    // i must be in [0, count()).
    CBookmark &at(qsizetype i) { return *m_items[size_t(i)]; }
    const CBookmark &at(qsizetype i) const { return *m_items[size_t(i)]; }
    // Null when i is out of range.
    const CBookmark *value(qsizetype i) const;

    // Returns the stored item.
    CBookmark &add(CBookmark item);
    // i is clamped to [0, count()].
    CBookmark &insertAt(qsizetype i, CBookmark item);
    // Destroys the item; nothing happens when i is out of range.
    void removeAt(qsizetype i);
    // Hands the item to the caller; null when i is out of range.
    std::unique_ptr<CBookmark> takeAt(qsizetype i);
    void clear();

    void reserve(qsizetype n) { m_items.reserve(size_t(n)); }
    // Gives back spare capacity once no more items are expected.
    void squeeze() { m_items.shrink_to_fit(); }
    qsizetype capacity() const { return qsizetype(m_items.capacity()); }

private:
    std::vector<std::unique_ptr<CBookmark>> m_items;
};
