#include "documents/model/textlinestore.h"

namespace {

// Blocks grow from small (a short text stays small) to the largest size.
constexpr qsizetype FirstBlock = 4 * 1024;

} // namespace

void TextLineStore::append(QByteArrayView line)
{
    // A line starts where its offset can say; a longer line than a block
    // holds has a block of its own.
    if (m_blocks.isEmpty() || m_blocks.last().capacity() - m_blocks.last().size() < line.size()
        || m_blocks.last().size() >= LargestLine) {
        const qsizetype previous = m_blocks.isEmpty() ? FirstBlock / 2 : m_blocks.last().capacity();
        QByteArray block;
        block.reserve(qMax(line.size(), qMin(LargestLine, 2 * previous)));
        m_blocks.append(block);
    }
    QByteArray &block = m_blocks.last();
    m_starts.append(quint32(m_blocks.size() - 1) << OffsetBits | quint32(block.size()));
    block.append(line);
}

QByteArray TextLineStore::at(qsizetype i) const
{
    if (i < 0 || i >= m_starts.size())
        return {};
    constexpr quint32 mask = (1u << OffsetBits) - 1;
    const quint32 start = m_starts.at(i);
    const qsizetype block = start >> OffsetBits;
    const qsizetype from = start & mask;
    const QByteArray &bytes = m_blocks.at(block);
    qsizetype to = bytes.size();
    if (i + 1 < m_starts.size() && qsizetype(m_starts.at(i + 1) >> OffsetBits) == block)
        to = m_starts.at(i + 1) & mask;
    return QByteArray(bytes.constData() + from, to - from);
}

void TextLineStore::removeLast()
{
    if (m_starts.isEmpty())
        return;
    const quint32 start = m_starts.takeLast();
    const qsizetype block = start >> OffsetBits;
    m_blocks[block].truncate(start & ((1u << OffsetBits) - 1));
    // A block goes only with the last line that starts in it: empty lines
    // before this one may start at the same place.
    if (block == m_blocks.size() - 1 && block > 0
        && (m_starts.isEmpty() || qsizetype(m_starts.last() >> OffsetBits) < block))
        m_blocks.removeLast();
}

void TextLineStore::trim()
{
    m_starts.squeeze();
    if (!m_blocks.isEmpty())
        m_blocks.last().squeeze();
    m_blocks.squeeze();
}

void TextLineStore::clear()
{
    m_starts.clear();
    m_blocks.clear();
}
