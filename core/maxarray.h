#pragma once
// A store for very many lines, kept in blocks so that growing it never moves
// what is already stored.
#include <QByteArray>
#include <QList>

class CMaxArray {
public:
    static constexpr qsizetype BlockSize = 7678;

    CMaxArray() { clear(); }

    void set(qsizetype i, const QByteArray &text);
    void add(const QByteArray &text) { set(m_position, text), ++m_position; }
    qsizetype position() const { return m_position; }
    QByteArray get(qsizetype i) const;
    // Removes the text at the position, if any, and steps back one.
    void removeAtPosition();
    void trim();
    void clear();

    // Sum of the stored texts' lengths.
    quint64 totalLength() const { return m_total; }
    qsizetype count() const;

private:
    QList<QList<QByteArray>> m_blocks;
    qsizetype m_position = 0;
    quint64 m_total = 0;
};
