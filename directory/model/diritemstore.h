#pragma once
// The items of a directory, kept as the bytes that came over the wire: each
// item is its menu line and its attribute lines, packed one after another
// in large blocks, with one 32-bit offset per item. A full CBookmark costs
// some 300 bytes in separate allocations; here an ordinary menu line costs
// its own length and a few bytes more, so a menu of a million lines fits in
// about the memory it took to receive. An item is built only when someone
// asks for it (the current line, an item to open, a dump); the list paints
// and searches from the title, type and flags, read in place.
#include <QByteArrayView>
#include <memory>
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

    CDirItemStore() = default;
    CDirItemStore(const CDirItemStore &) = delete;
    CDirItemStore &operator=(const CDirItemStore &) = delete;

    qsizetype count() const { return qsizetype(m_offsets.size()); }
    bool isEmpty() const { return m_offsets.empty(); }

    // Adds the item of one menu line (without its line end) with the
    // attribute lines of its Gopher+ group (empty for none). False, and
    // nothing stored, when the store has no room left for it.
    bool add(QByteArrayView line, QByteArrayView attributeLines);

    // For i in [0, count()): the parts of an item, read in place. A view
    // stays valid until clear().
    QByteArrayView line(qsizetype i) const;
    QByteArrayView attributeLines(qsizetype i) const;
    QByteArrayView title(qsizetype i) const { return CBookmark::menuLineTitle(line(i)); }
    char type(qsizetype i) const { return record(i)[0]; }
    quint8 flags(qsizetype i) const { return quint8(record(i)[1]); }
    // The icon lookup retypes an item whose type has no picture.
    void setType(qsizetype i, char type) { record(i)[0] = type; }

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
    void squeeze() { m_offsets.shrink_to_fit(); }

private:
    char *record(qsizetype i) const;

    std::vector<std::unique_ptr<char[]>> m_blocks;
    // Bytes used in the last block.
    qsizetype m_used = 0;
    // Blocks [0, m_released) were freed by releaseBefore.
    qsizetype m_released = 0;
    // Per item: block index * BlockSize + position in the block.
    std::vector<quint32> m_offsets;
};
