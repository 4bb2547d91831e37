#include "services/model/boolsearch.h"

#include <QCoreApplication>

#include "core/services.h"

namespace {
// One character at a time, so that every index into the lower-cased copy is
// the same index into the line the caller will select in (QString::toLower
// may change the length for a few letters).
QString lowered(const QString &text)
{
    QString out(text);
    for (QChar &c : out)
        c = c.toLower();
    return out;
}

bool isBlankOrTab(QChar c) { return c == u' ' || c == u'\t'; }

struct OperatorWord {
    QLatin1StringView word;
    int op;
};
// In order of priority: the first word found wins, whatever its position.
constexpr OperatorWord kOperatorWords[] = {
    {QLatin1StringView(" AND "), CBoolSearch::And},
    {QLatin1StringView(" OR "), CBoolSearch::Or},
    {QLatin1StringView(" NOT "), CBoolSearch::Not},
    {QLatin1StringView(" ADJ "), CBoolSearch::Adj},
};
}

QString CBoolSearch::emptyPatternMessage() { return QCoreApplication::translate("CBoolSearch", "Please enter a search pattern"); }

QString CBoolSearch::missingTermMessage()
{
    return QCoreApplication::translate("CBoolSearch",
                                       "You used one of the search operators\nAND, OR, NOT or ADJ.  Each of these "
                                       "requires two\narguments, for example:\nUniversity AND Quenby");
}

bool CBoolSearch::Parse(const QString &pattern)
{
    m_matchStart = m_matchEnd = -1;
    m_operator = None;
    if (pattern.isEmpty()) {
        m_services.messageBox(emptyPatternMessage(), MsgIcon::None, MsgButtons::Ok, 0);
        return false;
    }
    m_left.clear();
    m_right.clear();

    for (const OperatorWord &w : kOperatorWords) {
        // An operator word at the very start has no left term: the whole
        // pattern is then searched as typed.
        const qsizetype at = pattern.indexOf(w.word);
        if (at >= 1) {
            m_operator = w.op;
            m_left = pattern.left(at);
            m_right = pattern.mid(at + w.word.size());
            break;
        }
    }
    if (m_operator == None) {
        m_left = pattern;
    } else {
        qsizetype end = m_left.size();
        while (end > 0 && isBlankOrTab(m_left.at(end - 1)))
            --end;
        m_left.truncate(end);
        qsizetype begin = 0;
        while (begin < m_right.size() && isBlankOrTab(m_right.at(begin)))
            ++begin;
        m_right.remove(0, begin);
        if (m_left.isEmpty() || m_right.isEmpty()) {
            m_services.messageBox(missingTermMessage(), MsgIcon::None, MsgButtons::Ok, 0);
            return false;
        }
    }
    if (!m_caseSensitive) {
        m_left = lowered(m_left);
        m_right = lowered(m_right);
    }
    return true;
}

bool CBoolSearch::Match(const QString &line)
{
    m_matchStart = m_matchEnd = -1;
    const QString text = m_caseSensitive ? line : lowered(line);
    const qsizetype a = text.indexOf(m_left);
    const qsizetype b = m_operator == None ? -1 : text.indexOf(m_right);
    const qsizetype leftLength = m_left.size();
    const qsizetype rightLength = m_right.size();

    // Both terms found: the region runs from the earlier one to the end of
    // the later one.
    auto spanBoth = [&](qsizetype &start, qsizetype &end) {
        if (a <= b) {
            start = a;
            end = b + rightLength;
        } else {
            start = b;
            end = a + leftLength;
        }
    };

    qsizetype start = -1, end = -1;
    switch (m_operator) {
    case None:
    case Not:
        if (a < 0 || (m_operator == Not && b >= 0))
            return false;
        start = a;
        end = a + leftLength;
        break;
    case And:
        if (a < 0 || b < 0)
            return false;
        spanBoth(start, end);
        break;
    case Or:
        if (a < 0 && b < 0)
            return false;
        if (a >= 0 && b >= 0) {
            spanBoth(start, end);
        } else if (a >= 0) {
            start = a;
            end = a + leftLength;
        } else {
            start = b;
            end = b + rightLength;
        }
        break;
    case Adj: {
        if (a < 0 || b < 0)
            return false;
        spanBoth(start, end);
        // Adjacent means the gap after the first term is at most half the line.
        const qsizetype firstLength = a <= b ? leftLength : rightLength;
        if (end - start - firstLength > text.size() / 2)
            return false;
        break;
    }
    default:
        return false;
    }
    m_matchStart = start;
    m_matchEnd = end;
    return true;
}
