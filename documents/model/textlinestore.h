#pragma once
// The lines of a text kept back to back in blocks, with where each one
// starts: storing a line costs no allocation of its own, and a line costs
// four bytes beyond its own, so a text of millions of short lines stays
// close to its size.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

class TextLineStore {
public:
    // The largest block; a longer line gets a block of its own.
    static constexpr qsizetype LargestLine = qsizetype(1) << 18;

    void append(QByteArrayView line);
    // Line i; empty beyond the last line.
    QByteArray at(qsizetype i) const;
    qsizetype count() const { return m_starts.size(); }
    void removeLast();
    // Gives back the room reserved for lines that will not come.
    void trim();
    void clear();

private:
    static constexpr int OffsetBits = 18;   // lines start below LargestLine in their block
    // A block never grows: appending within its room keeps the bytes where
    // they are. Lines follow one another without a gap inside a block, so a
    // line ends where the next one in its block starts, or at the block's end.
    QList<QByteArray> m_blocks;
    // (block << OffsetBits) | offset: 16 384 blocks of 256 KiB reach 4 GiB.
    QList<quint32> m_starts;
};
