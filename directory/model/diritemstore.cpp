#include "directory/model/diritemstore.h"

#include <cstring>

#include "core/attributes.h"

// A record: type, flags, the line's length and the attribute lines' length
// (each 7 bits a byte, low bits first, so short lines take one byte), the
// line, the attribute lines.
namespace {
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

const char *getLength(const char *from, quint32 &n)
{
    n = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = quint8(*from++);
        n |= quint32(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return from;
    }
}
}

bool CDirItemStore::add(QByteArrayView line, QByteArrayView attributeLines)
{
    const qsizetype size = 2 + 2 * kMaxLengthBytes + line.size() + attributeLines.size();
    if (size > BlockSize)
        return false;
    if (m_blocks.empty() || m_used + size > BlockSize) {
        if (qsizetype(m_blocks.size() + 1) * BlockSize > MaxBytes)
            return false;
        // Uninitialised: untouched pages of the last block cost nothing.
        m_blocks.push_back(std::unique_ptr<char[]>(new char[size_t(BlockSize)]));
        m_used = 0;
    }
    char *const start = m_blocks.back().get() + m_used;
    char *to = start;
    const CBookmark::MenuLineFields fields = CBookmark::menuLineFields(line);
    *to++ = fields.type;
    *to++ = char(fields.flags);
    to = putLength(to, quint32(line.size()));
    to = putLength(to, quint32(attributeLines.size()));
    if (!line.isEmpty())
        std::memcpy(to, line.data(), size_t(line.size()));
    to += line.size();
    if (!attributeLines.isEmpty())
        std::memcpy(to, attributeLines.data(), size_t(attributeLines.size()));
    to += attributeLines.size();
    m_offsets.push_back(quint32(qsizetype(m_blocks.size() - 1) * BlockSize + m_used));
    m_used += to - start;
    return true;
}

char *CDirItemStore::record(qsizetype i) const
{
    const quint32 offset = m_offsets[size_t(i)];
    return m_blocks[offset / BlockSize].get() + offset % BlockSize;
}

QByteArrayView CDirItemStore::line(qsizetype i) const
{
    quint32 lineLength = 0, attributeLength = 0;
    const char *at = getLength(getLength(record(i) + 2, lineLength), attributeLength);
    return QByteArrayView(at, lineLength);
}

QByteArrayView CDirItemStore::attributeLines(qsizetype i) const
{
    quint32 lineLength = 0, attributeLength = 0;
    const char *at = getLength(getLength(record(i) + 2, lineLength), attributeLength);
    return QByteArrayView(at + lineLength, attributeLength);
}

CBookmark CDirItemStore::item(qsizetype i) const
{
    CBookmark item = CBookmark::fromMenuLine(line(i));
    item.setType(type(i));
    const QByteArrayView attributes = attributeLines(i);
    if (!attributes.isEmpty())
        parseAttributeBlocks(item, attributes.toByteArray());
    return item;
}

void CDirItemStore::releaseBefore(qsizetype n)
{
    if (n <= 0 || m_offsets.empty())
        return;
    // Item n (or the block in use, past the last item) is still wanted.
    const qsizetype keep = n < count() ? qsizetype(m_offsets[size_t(n)] / BlockSize) : qsizetype(m_blocks.size()) - 1;
    for (; m_released < keep; ++m_released)
        m_blocks[size_t(m_released)].reset();
}

qsizetype CDirItemStore::bytesAllocated() const
{
    return (qsizetype(m_blocks.size()) - m_released) * BlockSize + qsizetype(m_offsets.capacity() * sizeof(quint32));
}

void CDirItemStore::clear()
{
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_offsets.clear();
    m_offsets.shrink_to_fit();
    m_used = 0;
    m_released = 0;
}
