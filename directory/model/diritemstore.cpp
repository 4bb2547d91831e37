#include "directory/model/diritemstore.h"

#include <cstring>

#include "core/attributes.h"

// A record: a header byte; the type, only when it is not the line's first
// byte (a malformed line made an item of another type); the line's length
// and, when there are any, the attribute lines' length (each 7 bits a byte,
// low bits first, so short lines take one byte); the line; the attribute
// lines. The header holds the item's flags and says which parts follow.
namespace {
constexpr quint8 kFlagBits = CBookmark::GopherPlusFlag | CBookmark::AskFlag;
static_assert(kFlagBits == 0x03, "the header keeps the flags in its two low bits");
constexpr quint8 kHasAttributes = 0x04;
constexpr quint8 kOwnType = 0x08;
// The icon lookup retyped an item without a type byte: its type is kept
// aside.
constexpr quint8 kRetyped = 0x10;
constexpr qsizetype kMaxLengthBytes = 5;

char *putLength(char *to, quint32 n)
{
    while (n >= 0x80) {
        *to++ = char(0x80 | (n & 0x7f));
        n >>= 7;
    }
    *to++ = char(n);
    return to;
}

char *getLength(char *from, qsizetype &n)
{
    quint32 value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = quint8(*from++);
        value |= quint32(byte & 0x7f) << shift;
        if (!(byte & 0x80)) {
            n = value;
            return from;
        }
    }
}
}

bool CDirItemStore::add(QByteArrayView line, QByteArrayView attributeLines)
{
    const qsizetype size = 2 + 2 * kMaxLengthBytes + line.size() + attributeLines.size();
    if (size > BlockSize)
        return false;
    if (m_blocks.empty() || m_blockUsed.back() + size > BlockSize) {
        if (qsizetype(m_blocks.size() + 1) * BlockSize > MaxBytes)
            return false;
        // Uninitialised: untouched pages of the last block cost nothing.
        m_blocks.push_back(std::unique_ptr<char[]>(new char[size_t(BlockSize)]));
        m_blockUsed.push_back(0);
    }
    const quint32 offset = quint32(qsizetype(m_blocks.size() - 1) * BlockSize + m_blockUsed.back());
    char *const start = m_blocks.back().get() + m_blockUsed.back();
    char *to = start;
    const CBookmark::MenuLineFields fields = CBookmark::menuLineFields(line);
    const bool ownType = line.isEmpty() || line.front() != fields.type;
    *to++ = char((fields.flags & kFlagBits) | (attributeLines.isEmpty() ? 0 : kHasAttributes)
                 | (ownType ? kOwnType : 0));
    if (ownType)
        *to++ = fields.type;
    to = putLength(to, quint32(line.size()));
    if (!attributeLines.isEmpty())
        to = putLength(to, quint32(attributeLines.size()));
    if (!line.isEmpty())
        std::memcpy(to, line.data(), size_t(line.size()));
    to += line.size();
    if (!attributeLines.isEmpty())
        std::memcpy(to, attributeLines.data(), size_t(attributeLines.size()));
    to += attributeLines.size();
    m_blockUsed.back() += quint32(to - start);

    if (m_count % GroupSize == 0)
        m_groups.push_back(offset);
    if (fields.type == '+')
        m_plusItems.push_back(quint32(m_count));
    ++m_count;
    return true;
}

CDirItemStore::Record CDirItemStore::decode(quint32 offset) const
{
    Record r;
    r.at = m_blocks[offset / BlockSize].get() + offset % BlockSize;
    r.header = quint8(*r.at);
    char *at = r.at + 1 + ((r.header & kOwnType) ? 1 : 0);
    qsizetype lineSize = 0, attributeSize = 0;
    at = getLength(at, lineSize);
    if (r.header & kHasAttributes)
        at = getLength(at, attributeSize);
    r.line = QByteArrayView(at, lineSize);
    r.attributes = QByteArrayView(at + lineSize, attributeSize);
    r.size = (at - r.at) + lineSize + attributeSize;
    return r;
}

quint32 CDirItemStore::nextOffset(quint32 offset, qsizetype size) const
{
    const quint32 block = offset / BlockSize;
    // The record after the last one of a block did not fit in it.
    if (offset % BlockSize + size == m_blockUsed[block] && block + 1 < m_blocks.size())
        return quint32(block + 1) * quint32(BlockSize);
    return offset + quint32(size);
}

CDirItemStore::Record CDirItemStore::locate(qsizetype i) const
{
    qsizetype at;
    quint32 offset;
    if (m_lastIndex >= 0 && i >= m_lastIndex && i / GroupSize == m_lastIndex / GroupSize) {
        at = m_lastIndex;
        offset = m_lastOffset;
    } else {
        at = i - i % GroupSize;
        offset = m_groups[size_t(i / GroupSize)];
    }
    Record r = decode(offset);
    for (; at < i; ++at) {
        offset = nextOffset(offset, r.size);
        r = decode(offset);
    }
    m_lastIndex = i;
    m_lastOffset = offset;
    return r;
}

char CDirItemStore::type(qsizetype i) const
{
    const Record r = locate(i);
    if (r.header & kOwnType)
        return r.at[1];
    if (r.header & kRetyped)
        return m_retyped.at(quint32(i));
    return r.line.front();
}

quint8 CDirItemStore::flags(qsizetype i) const { return quint8(*locate(i).at) & kFlagBits; }

void CDirItemStore::setType(qsizetype i, char type)
{
    const Record r = locate(i);
    if (r.header & kOwnType) {
        r.at[1] = type;
    } else if (type == r.line.front()) {
        *r.at = char(r.header & ~kRetyped);
        m_retyped.erase(quint32(i));
    } else {
        *r.at = char(r.header | kRetyped);
        m_retyped[quint32(i)] = type;
    }
}

CBookmark CDirItemStore::item(qsizetype i) const
{
    const Record r = locate(i);
    CBookmark item = CBookmark::fromMenuLine(r.line);
    item.setType(type(i));
    if (!r.attributes.isEmpty())
        parseAttributeBlocks(item, r.attributes.toByteArray());
    return item;
}

void CDirItemStore::releaseBefore(qsizetype n)
{
    if (n <= 0 || m_count == 0)
        return;
    // Item n is found from the first item of its group, so that item's block
    // stays (or the block in use, past the last item).
    const qsizetype keep = n < m_count ? qsizetype(m_groups[size_t(n / GroupSize)] / BlockSize)
                                       : qsizetype(m_blocks.size()) - 1;
    for (; m_released < keep; ++m_released)
        m_blocks[size_t(m_released)].reset();
    if (m_lastIndex >= 0 && m_lastOffset / BlockSize < quint32(m_released))
        m_lastIndex = -1;
}

qsizetype CDirItemStore::bytesAllocated() const
{
    return (qsizetype(m_blocks.size()) - m_released) * BlockSize
           + qsizetype((m_groups.capacity() + m_plusItems.capacity()) * sizeof(quint32));
}

void CDirItemStore::squeeze()
{
    m_groups.shrink_to_fit();
    m_plusItems.shrink_to_fit();
}

void CDirItemStore::clear()
{
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_blockUsed.clear();
    m_groups.clear();
    m_groups.shrink_to_fit();
    m_plusItems.clear();
    m_plusItems.shrink_to_fit();
    m_retyped.clear();
    m_count = 0;
    m_released = 0;
    m_lastIndex = -1;
}
