// Attribute blocks come straight from servers, in attribute replies and in
// Gopher+ directory listings. Any bytes must parse, and the lists must hold
// exactly the data lines of their blocks: a line in the wrong list would be
// offered as a view or laid out as a form field.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QList>

#include "core/attributes.h"
#include "fuzz/fuzzcheck.h"

namespace {

struct Expected {
    QList<QByteArray> views;
    QList<QByteArray> asks;
    int dataLines = 0;
};

// A second reading of the grammar by a different route: line ends become
// LF and the text is split, so the cutting of lines is not the parser's own.
Expected reference(QByteArray text)
{
    Expected out;
    text.replace('\r', '\n');
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();   // text after the last line end is not a line
    enum { Other, Views, Ask } block = Other;
    for (QByteArray line : lines) {
        if (line.isEmpty() || line == "+-1")
            continue;
        if (line == ".")
            break;
        if (line.startsWith('+')) {
            if (line.contains("+INFO") || line.contains("+ADMIN"))
                block = Other;
            else if (line.contains("+VIEWS"))
                block = Views;
            else if (line.contains("+ABSTRACT"))
                block = Other;
            else if (line.contains("+ASK"))
                block = Ask;
            else
                block = Other;
            continue;
        }
        ++out.dataLines;
        while (line.startsWith(' '))
            line.remove(0, 1);
        if (block == Views)
            out.views.append(line);
        else if (block == Ask)
            out.asks.append(line);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    CBookmark item;
    item.appendViewLine("known/view");
    parseAttributeBlocks(item, text);

    const Expected expected = reference(text);
    FUZZ_CHECK(item.viewLines().size() == expected.views.size() + 1);
    FUZZ_CHECK(item.viewLines().first() == "known/view");
    FUZZ_CHECK(item.viewLines().mid(1) == expected.views);
    FUZZ_CHECK(item.askLines() == expected.asks);

    const QByteArray &shown = item.attributeText();
    FUZZ_CHECK(shown.startsWith("Extended information:"));
    FUZZ_CHECK(shown.endsWith("\r\n"));
    if (expected.dataLines == 0)
        FUZZ_CHECK(shown == "Extended information: <none>\r\n");
    // Each line adds at most a fixed heading and a line end to what it
    // brought: the text cannot grow out of proportion to the reply.
    FUZZ_CHECK(shown.size() <= 32 + 24 * qsizetype(size));
    for (const QByteArray &view : expected.views)
        FUZZ_CHECK(shown.contains(view));
    return 0;
}
