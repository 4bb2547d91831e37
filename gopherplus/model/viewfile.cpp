#include "gopherplus/model/viewfile.h"

#include "gopherplus/model/configlines.h"

qint16 parseViewRank(const QByteArray &value)
{
    qsizetype i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t' || value[i] == '\v' || value[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    // Wider than the field, so a long run of digits cannot overflow before
    // the value is cut to 16 bits.
    qint64 number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        number = qMin<qint64>(number * 10 + (value[i] - '0'), 0x7fffffff);
    return qint16(quint16(quint64(negative ? -number : number) & 0xffff));
}

QList<CViewInfo> parseViewFile(const QByteArray &content)
{
    QList<CViewInfo> records;
    bool inRecord = false;
    for (const QByteArray &line : configFileLines(content)) {
        if (line.startsWith('#')) {
            records.append(CViewInfo{});
            inRecord = true;
            continue;
        }
        if (!inRecord)
            continue;
        const ConfigPair pair = splitConfigLine(line);
        CViewInfo &record = records.last();
        if (pair.key == "name")
            record.name = pair.value;
        else if (pair.key == "extension")
            record.extension = pair.value;
        else if (pair.key == "type")
            record.type = pair.value.isEmpty() ? '!' : pair.value[0];
        else if (pair.key == "viewer")
            record.viewer = pair.value;
        else if (pair.key == "rank")
            record.rank = parseViewRank(pair.value);
    }
    return records;
}

QByteArray formatViewRecord(const CViewInfo &view)
{
    QByteArray text = "#\nname=" + view.name + "\nextension=" + view.extension + "\ntype=";
    if (view.type)
        text += view.type;
    text += "\nviewer=" + view.viewer + "\nrank=" + QByteArray::number(view.rank) + "\n";
    return text;
}
