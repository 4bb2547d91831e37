#include "documents/model/textshortname.h"

namespace {

constexpr qsizetype MaxShortName = 8;

bool allowed(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'; }

QByteArray shortOf(const QByteArray &text)
{
    QByteArray lower = text.toLower();
    qsizetype start = 0;
    qsizetype end = lower.size();
    const qsizetype dot = lower.indexOf('.');
    if (dot >= 1) {
        // The word just before the first period is the name; "ab cd.txt" is "cd".
        end = dot;
        if (allowed(lower.at(dot - 1))) {
            start = dot - 1;
            while (start > 0 && allowed(lower.at(start - 1)))
                --start;
        }
    } else {
        while (start < end && lower.at(start) == '.')
            ++start;
    }
    QByteArray name;
    for (qsizetype i = start; i < end && name.size() < MaxShortName; ++i)
        if (allowed(lower.at(i)))
            name += lower.at(i);
    return name;
}

} // namespace

QByteArray shortName(const QByteArray &title)
{
    qsizetype slash = title.lastIndexOf('/');
    if (slash < 0)
        slash = title.lastIndexOf('\\');
    if (slash >= 0) {
        const QByteArray name = shortOf(title.mid(slash + 1));
        if (!name.isEmpty())
            return name;
    }
    return shortOf(title);
}
