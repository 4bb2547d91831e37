#include "documents/model/textlinestore.h"

namespace {

// Blocks grow from small (a short text stays small) to this size.
constexpr qsizetype FirstBlock = 4 * 1024;
constexpr qsizetype LargestBlock = 256 * 1024;

} // namespace

void TextLineStore::append(QByteArrayView line)
{
    if (m_blocks.isEmpty() || m_blocks.last().capacity() - m_blocks.last().size() < line.size()) {
        const qsizetype previous = m_blocks.isEmpty() ? FirstBlock / 2 : m_blocks.last().capacity();
        QByteArray block;
        // A block never grows: appending within its room keeps the bytes where they are.
        block.reserve(qMax(line.size(), qMin(LargestBlock, 2 * previous)));
        m_blocks.append(block);
    }
    QByteArray &block = m_blocks.last();
    m_lines.append({qint32(m_blocks.size() - 1), qint32(block.size()), qint32(line.size())});
    block.append(line);
}

QByteArray TextLineStore::at(qsizetype i) const
{
    if (i < 0 || i >= m_lines.size())
        return {};
    const Entry &e = m_lines.at(i);
    return QByteArray(m_blocks.at(e.block).constData() + e.offset, e.length);
}

void TextLineStore::removeLast()
{
    if (m_lines.isEmpty())
        return;
    const Entry e = m_lines.takeLast();
    m_blocks[e.block].truncate(e.offset);
    if (m_blocks.size() > 1 && m_blocks.last().isEmpty())
        m_blocks.removeLast();
}

void TextLineStore::trim()
{
    m_lines.squeeze();
    if (!m_blocks.isEmpty())
        m_blocks.last().squeeze();
    m_blocks.squeeze();
}

void TextLineStore::clear()
{
    m_lines.clear();
    m_blocks.clear();
}
