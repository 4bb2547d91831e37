#pragma once
// The pattern of Find and Find again: one term, or two terms joined by one
// operator word in capitals with a single blank on either side (AND, OR,
// NOT, ADJ). Terms are plain substrings: no wildcards, quoting or nesting,
// so "a AND b OR c" looks for "a" and the literal "b OR c".
//
// Parse once per search, then Match each candidate line; after a match the
// matched region is [matchStart(), matchEnd()) in the line, for selecting it.
#include <QString>

class Services;

class CBoolSearch {
public:
    enum Operator : int { None = 0, And = 1, Or = 2, Not = 3, Adj = 4 };

    explicit CBoolSearch(Services &services) : m_services(services) {}

    void setCaseSensitive(bool on) { m_caseSensitive = on; }
    bool caseSensitive() const { return m_caseSensitive; }

    // False after telling the user what is wrong with the pattern.
    bool Parse(const QString &pattern);
    bool Match(const QString &line);

    int op() const { return m_operator; }
    const QString &leftTerm() const { return m_left; }
    const QString &rightTerm() const { return m_right; }
    // -1 when the last line did not match.
    qsizetype matchStart() const { return m_matchStart; }
    qsizetype matchEnd() const { return m_matchEnd; }

    static QString emptyPatternMessage();
    static QString missingTermMessage();

private:
    Services &m_services;
    int m_operator = None;
    qsizetype m_matchStart = -1;
    qsizetype m_matchEnd = -1;
    QString m_left;
    QString m_right;
    bool m_caseSensitive = false;
};
