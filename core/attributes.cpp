#include "core/attributes.h"

#include <QByteArrayView>
#include <QCoreApplication>

namespace {
enum class Block { Other, Info, Admin, Views, Abstract, Ask };

constexpr QByteArrayView kLineEnd = "\r\n";
constexpr QByteArrayView kHeader = "Extended information:";

// The headings as the parse writes them into the item, which keeps them
// in English: the dump prints them and the clipboard copy carries them.
constexpr const char *kHeadings[] = {
    QT_TRANSLATE_NOOP("Attributes", "Extended information:"),
    QT_TRANSLATE_NOOP("Attributes", "Extended information: <none>"),
    QT_TRANSLATE_NOOP("Attributes", "Administrative info:"),
    QT_TRANSLATE_NOOP("Attributes", "Extended view info:"),
    QT_TRANSLATE_NOOP("Attributes", "Abstract:"),
    QT_TRANSLATE_NOOP("Attributes", "Ask info was found"),
};

// Matched by substring: servers put the item's menu line after "+INFO:",
// and a colon after the other headings.
Block headingBlock(QByteArrayView line, QByteArray &shown)
{
    if (line.contains("+INFO"))
        return Block::Info;
    if (line.contains("+ADMIN")) {
        shown = "Administrative info:";
        return Block::Admin;
    }
    if (line.contains("+VIEWS")) {
        shown = "Extended view info:";
        return Block::Views;
    }
    if (line.contains("+ABSTRACT")) {
        shown = "Abstract:";
        return Block::Abstract;
    }
    if (line.contains("+ASK")) {
        shown = "Ask info was found";
        return Block::Ask;
    }
    // Unknown blocks, length headers among them, are shown as they came.
    shown = line.toByteArray();
    return Block::Other;
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
}

QString shownAttributeLine(const QString &line)
{
    for (const char *heading : kHeadings)
        if (line == QLatin1String(heading))
            return QCoreApplication::translate("Attributes", heading);
    return line;
}

void parseAttributeBlocks(CBookmark &item, QByteArray text)
{
    QByteArray shownText(kHeader.data(), kHeader.size());
    shownText += kLineEnd;
    Block block = Block::Other;
    int dataLines = 0;

    const QByteArrayView all(text);
    const qsizetype size = all.size();
    qsizetype pos = 0;
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && !isLineEnd(all[end]))
            ++end;
        if (end == size)
            break;
        QByteArrayView line = all.sliced(pos, end - pos);
        pos = end;
        while (pos < size && isLineEnd(all[pos]))
            ++pos;

        if (line.isEmpty() || line == "+-1")
            continue;
        if (line == ".")
            break;

        if (line.front() != '+') {
            ++dataLines;
            qsizetype lead = 0;
            while (lead < line.size() && line[lead] == ' ')
                ++lead;
            line = line.sliced(lead);
            if (block == Block::Ask) {
                item.appendAskLine(line.toByteArray());
                continue;
            }
            if (block == Block::Views)
                item.appendViewLine(line.toByteArray());
            shownText += line;
            shownText += kLineEnd;
            continue;
        }

        QByteArray shownHeading;
        block = headingBlock(line, shownHeading);
        if (!shownHeading.isEmpty()) {
            shownText += shownHeading;
            shownText += kLineEnd;
        }
    }

    // One line is worth showing: a lone abstract line is still the
    // server's answer.
    if (dataLines == 0) {
        shownText = kHeader.toByteArray();
        shownText += " <none>\r\n";
    }
    item.setAttributeText(shownText);
}
