#include "gopherplus/model/languagefile.h"

#include "gopherplus/model/configlines.h"

namespace {
// A backslash keeps the '=' after it (and itself, doubled) in the text:
// the first bare '=' ends the tag and the next one ends the name. Any
// other backslash is an ordinary character, as in files written before.
bool isEscape(const QByteArray &line, qsizetype i)
{
    return line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '=' || line[i + 1] == '\\');
}

// The text from `from` up to the first bare '=' (or, for a name, a line
// end); `from` moves past the text.
QByteArray unescapedPart(const QByteArray &line, qsizetype &from, bool endsAtLineEnd)
{
    QByteArray text;
    while (from < line.size() && line[from] != '='
           && !(endsAtLineEnd && (line[from] == '\r' || line[from] == '\n'))) {
        if (isEscape(line, from))
            ++from;
        text += line[from++];
    }
    return text;
}

QByteArray escaped(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '=' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}
}

QList<QPair<QByteArray, QByteArray>> parseLanguageFile(const QByteArray &content)
{
    QList<QPair<QByteArray, QByteArray>> entries;
    for (const QByteArray &line : configFileLines(content)) {
        qsizetype at = 0;
        const QByteArray tag = unescapedPart(line, at, false);
        QByteArray name;
        if (at < line.size()) {
            ++at;
            name = unescapedPart(line, at, true);
        }
        entries.append({tag, name});
    }
    return entries;
}

QByteArray formatLanguageEntry(const QByteArray &tag, const QByteArray &name)
{
    return escaped(tag) + '=' + escaped(name) + '\n';
}
