#include "gopherplus/model/languagefile.h"

#include "gopherplus/model/configlines.h"

QList<QPair<QByteArray, QByteArray>> parseLanguageFile(const QByteArray &content)
{
    QList<QPair<QByteArray, QByteArray>> entries;
    for (const QByteArray &line : configFileLines(content)) {
        const ConfigPair pair = splitConfigLine(line);
        entries.append({pair.key, pair.value});
    }
    return entries;
}

QByteArray formatLanguageEntry(const QByteArray &tag, const QByteArray &name)
{
    return tag + '=' + name + '\n';
}
