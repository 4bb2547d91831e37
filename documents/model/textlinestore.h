#pragma once
// The lines of a text kept back to back in a few large blocks, with where
// each one starts: storing a line costs no allocation of its own, and a
// line's bytes cost a dozen more, not a string object each.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

class TextLineStore {
public:
    void append(QByteArrayView line);
    // Line i; empty beyond the last line.
    QByteArray at(qsizetype i) const;
    qsizetype count() const { return m_lines.size(); }
    void removeLast();
    // Gives back the room reserved for lines that will not come.
    void trim();
    void clear();

private:
    struct Entry {
        qint32 block;
        qint32 offset;
        qint32 length;
    };
    QList<QByteArray> m_blocks;
    QList<Entry> m_lines;
};
