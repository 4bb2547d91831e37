#pragma once
// The items of a directory, kept as the bytes that came over the wire: each
// item is its menu line and its attribute lines, packed one after another
// in large blocks. A full CBookmark costs some 300 bytes in separate
// allocations; here an ordinary menu line costs its own length and two
// bytes more (a header byte and its length), so a menu of a million lines
// fits in about the memory it took to receive. An item is built only when
// someone asks for it (the current line, an item to open, a dump); the list
// paints and searches from the title, type and flags, read in place.
#include <QByteArrayView>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/bookmark.h"

class CDirItemStore {
public:
    // Blocks are allocated whole; one item never spans two, so an item (a
    // line of at most 64 KiB and at most 32 KiB of attribute lines) always
    // fits in a fresh block.
    static constexpr qsizetype BlockSize = qsizetype(1) << 20;
    // The most block memory one directory may hold.
    static constexpr qsizetype MaxBytes = qsizetype(256) << 20;
    // One offset is kept per this many items; an item in between is found by
    // stepping over the records before it in its group.
    static constexpr qsizetype GroupSize = 16;

    CDirItemStore() = default;
    CDirItemStore(const CDirItemStore &) = delete;
    CDirItemStore &operator=(const CDirItemStore &) = delete;

    qsizetype count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    // Adds the item of one menu line (without its line end) with the
    // attribute lines of its Gopher+ group (empty for none). False, and
    // nothing stored, when the store has no room left for it.
    bool add(QByteArrayView line, QByteArrayView attributeLines);

    // For i in [0, count()): the parts of an item, read in place. A view
    // stays valid until clear(). Reading items in order costs one step
    // each, wherever the reading starts.
    QByteArrayView line(qsizetype i) const { return locate(i).line; }
    QByteArrayView attributeLines(qsizetype i) const { return locate(i).attributes; }
    QByteArrayView title(qsizetype i) const { return CBookmark::menuLineTitle(line(i)); }
    char type(qsizetype i) const;
    quint8 flags(qsizetype i) const;
    // The icon lookup retypes an item whose type has no picture.
    void setType(qsizetype i, char type);

    // The items of type '+' (lines that describe other items), in order.
    const std::vector<quint32> &plusItems() const { return m_plusItems; }

    // The whole item, built from its stored bytes: what the menu line and
    // its attribute lines make, with its type as it is now.
    CBookmark item(qsizetype i) const;

    // For a reader that has taken items [0, n) and will not ask for them
    // again (a dump printing as the menu arrives): the blocks that hold
    // only such items are freed. Their count still counts towards MaxBytes,
    // so the store stops where it would have; reading a released item is
    // not allowed.
    void releaseBefore(qsizetype n);

    // Block and index memory in use.
    qsizetype bytesAllocated() const;
    void clear();
    // Gives back the index's spare capacity once no more items are expected.
    void squeeze();

private:
    // One record as read: where it is, what it holds and where the next
    // one starts.
    struct Record {
        char *at = nullptr;
        quint8 header = 0;
        QByteArrayView line;
        QByteArrayView attributes;
        qsizetype size = 0;
    };
    Record decode(quint32 offset) const;
    // The offset of the record after the one at offset, of size bytes.
    quint32 nextOffset(quint32 offset, qsizetype size) const;
    Record locate(qsizetype i) const;

    std::vector<std::unique_ptr<char[]>> m_blocks;
    // Per block, the bytes its records take.
    std::vector<quint32> m_blockUsed;
    // Blocks [0, m_released) were freed by releaseBefore.
    qsizetype m_released = 0;
    qsizetype m_count = 0;
    // Per group of GroupSize items: block index * BlockSize + position in
    // the block of its first item.
    std::vector<quint32> m_groups;
    std::vector<quint32> m_plusItems;
    // Types the icon lookup gave to items that keep theirs in their line.
    std::unordered_map<quint32, char> m_retyped;
    // The last record located, so that reading in order steps once.
    mutable qsizetype m_lastIndex = -1;
    mutable quint32 m_lastOffset = 0;
};
