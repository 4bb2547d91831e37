#include "gopherplus/model/viewchoice.h"

#include <cmath>
#include <limits>

#include "core/bookmark.h"
#include "core/services.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/viewinfo.h"
#include "gopherplus/model/languagetable.h"
#include "gopherplus/model/viewregistry.h"

CEvalView splitViewLine(const QByteArray &line)
{
    CEvalView eval;
    const qsizetype colon = line.indexOf(':');
    eval.view = colon < 0 ? line : line.left(colon);
    QByteArray size = colon < 0 ? line : line.mid(colon + 1);
    qsizetype start = 0;
    while (start < size.size() && size[start] == ' ')
        ++start;
    eval.sizeText = size.mid(start);
    const qsizetype space = eval.view.indexOf(' ');
    eval.type = space < 0 ? eval.view : eval.view.left(space);
    eval.languageTag = space < 0 ? QByteArray() : eval.view.mid(space + 1);
    return eval;
}

int bestView(const EvalViews &views)
{
    int best = -1;
    int max = 0;
    for (int i = 0; i < int(views.size()); ++i) {
        if (views[size_t(i)].rank > max) {
            best = i;
            max = views[size_t(i)].rank;
        }
    }
    return best;
}

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal number: blanks, a sign, digits, a fraction and an
// exponent, read the same way whatever the user's locale. Hexadecimal and
// "inf" are not decimal numbers and read as none.
double leadingNumber(const QByteArray &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    qsizetype digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return 0;
    qsizetype end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            end = j;
        }
    }
    bool ok = false;
    const double number = text.mid(start, end - start).toDouble(&ok);
    // An exponent too large for a double still says "a great deal".
    if (!ok)
        return text[start] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return number;
}
} // namespace

quint32 viewSize(const QByteArray &sizeText)
{
    const double bytes = std::trunc(leadingNumber(sizeText.startsWith('<') ? sizeText.mid(1) : sizeText) * 1024.0);
    // A 32-bit count: nothing below zero, nothing beyond what the field holds.
    if (!(bytes > 0))
        return 0;
    if (bytes >= double(std::numeric_limits<qint32>::max()))
        return quint32(std::numeric_limits<qint32>::max());
    return quint32(bytes);
}

void requestView(CBookmark &item, const QByteArray &view)
{
    item.setSelector(item.unbrokenSelector().toByteArray());
    item.setRequestSuffix("\t+" + view);
}

void applyView(CBookmark &item, const CEvalView &chosen, const CViewInfo *configured)
{
    requestView(item, chosen.view);
    // A record that names no letter (no "type=" line, or an empty one,
    // read as the unknown '!') has no window kind to offer: the item's own
    // letter still opens it.
    const bool namesType = configured && configured->type != 0 && configured->type != '!';
    if (namesType && item.type() != '7' && item.type() != '2' && item.type() != '?')
        item.setType(configured->type);
    if (!chosen.sizeText.isEmpty())
        item.setExpectedSize(viewSize(chosen.sizeText));
}

CViewChooser::CViewChooser(Services &services, CViewRegistry &views, CLanguageTable &languages)
    : m_services(services), m_views(views), m_languages(languages)
{
}

EvalViews CViewChooser::evaluate(const CBookmark &item)
{
    EvalViews evals;
    for (const QByteArray &line : item.viewLines()) {
        CEvalView eval = splitViewLine(line);
        if (!eval.languageTag.isEmpty())
            eval.languageName = m_languages.nameOf(eval.languageTag);
        if (eval.languageName.isEmpty())
            eval.languageName = eval.languageTag;
        if (const CViewInfo *configured = m_views.find(eval.type))
            eval.rank = configured->rank;
        evals.push_back(eval);
    }
    return evals;
}

bool CViewChooser::choose(CBookmark &item)
{
    const EvalViews evals = evaluate(item);
    if (evals.empty())
        return true;
    const int best = bestView(evals);
    int chosen = -1;
    // One view leaves nothing to choose, ranked or not.
    if (evals.size() == 1)
        chosen = 0;
    else if (best >= 0 && SettingsAccess(m_services.settings()).readFlag(Sect::Options, Key::AutoSelectView, true))
        chosen = best;
    else if (m_select)
        chosen = m_select(evals, item.type(), best);
    if (chosen < 0 || chosen >= int(evals.size()))
        return false;
    applyView(item, evals[size_t(chosen)], m_views.find(evals[size_t(chosen)].type));
    return true;
}
