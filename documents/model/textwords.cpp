#include "documents/model/textwords.h"

bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 33 || u > 126)
        return false;
    return u != '(' && u != ')' && u != '[' && u != ']' && u != '{' && u != '}' && u != '|';
}

std::optional<ColumnSpan> wordAt(const QString &text, int column)
{
    const int length = int(text.size());
    if (length == 0)
        return std::nullopt;
    const auto wordEnd = [&](int from) {
        while (from < length && isWordChar(text.at(from)))
            ++from;
        return from;
    };
    const auto wordStart = [&](int from) {
        while (from > 0 && isWordChar(text.at(from - 1)))
            --from;
        return from;
    };
    // Past the end of the line means its last character.
    const int k = qBound(0, column, length - 1);
    if (isWordChar(text.at(k)))
        return ColumnSpan{wordStart(k), wordEnd(k)};
    for (int i = k + 1; i < length; ++i)
        if (isWordChar(text.at(i)))
            return ColumnSpan{i, wordEnd(i)};
    for (int j = k - 1; j >= 0; --j)
        if (isWordChar(text.at(j)))
            return ColumnSpan{wordStart(j), j + 1};
    return std::nullopt;
}
