#include "core/maxarray.h"

void CMaxArray::set(qsizetype i, const QByteArray &text)
{
    if (i < 0)
        return;
    const qsizetype block = i / BlockSize;
    const qsizetype slot = i % BlockSize;
    while (m_blocks.size() <= block) {
        m_blocks.append(QList<QByteArray>());
        m_blocks.last().reserve(256);
    }
    QList<QByteArray> &b = m_blocks[block];
    if (b.size() <= slot)
        b.resize(slot + 1);
    m_total -= quint64(b[slot].size());
    b[slot] = text;
    m_total += quint64(text.size());
    m_position = i;
}

QByteArray CMaxArray::get(qsizetype i) const
{
    if (i < 0)
        return {};
    const qsizetype block = i / BlockSize;
    const qsizetype slot = i % BlockSize;
    if (block >= m_blocks.size() || slot >= m_blocks[block].size())
        return {};
    return m_blocks[block][slot];
}

void CMaxArray::removeAtPosition()
{
    const qsizetype block = m_position / BlockSize;
    const qsizetype slot = m_position % BlockSize;
    if (block >= m_blocks.size() || slot >= m_blocks[block].size())
        return;
    m_total -= quint64(m_blocks[block][slot].size());
    m_blocks[block].removeAt(slot);
    if (slot == 0 && m_blocks.size() > 1)
        m_blocks.removeAt(block);
    if (m_position > 0)
        --m_position;
}

void CMaxArray::trim()
{
    for (QList<QByteArray> &b : m_blocks)
        b.squeeze();
}

void CMaxArray::clear()
{
    m_blocks.clear();
    m_blocks.append(QList<QByteArray>());
    m_position = 0;
    m_total = 0;
}

qsizetype CMaxArray::count() const
{
    // Only the last block may be partly filled when texts are added in order;
    // a block with gaps counts what it holds.
    qsizetype n = 0;
    for (const QList<QByteArray> &b : m_blocks)
        n += b.size();
    return n;
}
