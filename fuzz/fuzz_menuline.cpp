// Directory lines come straight from servers: any bytes must give a usable
// item, and the item's invariants must hold whatever the line held.
#include <cstddef>
#include <cstdint>

#include "core/bookmark.h"
#include "core/itemtypes.h"
#include "core/weblink.h"
#include "fuzz/fuzzcheck.h"

namespace {

bool hasUpperAscii(const QByteArray &text)
{
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z')
            return true;
    }
    return false;
}

void checkLine(QByteArrayView line)
{
    const CBookmark item = CBookmark::fromMenuLine(line);
    FUZZ_CHECK(item.request().contains("\r\n"));
    FUZZ_CHECK(!item.host().isEmpty());
    FUZZ_CHECK(!hasUpperAscii(item.host()));
    FUZZ_CHECK((item.flags() & ~quint8(CBookmark::GopherPlusFlag | CBookmark::AskFlag)) == 0);
    FUZZ_CHECK(!item.isAsk() || item.isGopherPlus());
    // No port leaves nothing to connect to, except on an information line,
    // which names no server anyway.
    FUZZ_CHECK(item.port() != 0 || item.type() == '3' || item.type() == 'i');
    FUZZ_CHECK(item.type() == '!' || ItemTypes::isTypeLetter(item.type()));
    // Nothing may grow beyond what the line brought, besides the fixed fill-ins.
    FUZZ_CHECK(item.title().size() <= line.size() + 15);
    FUZZ_CHECK(item.request().size() <= line.size() + 2);
    FUZZ_CHECK(item.host().size() <= line.size() + 5);

    // The item's other forms must cope with whatever the line held.
    CBookmark copy = item;
    (void)listIconResource(copy);
    (void)templateIdFor(copy);
    (void)ItemTypes::typeName(copy);

    // What goes to the desktop is plain URL text: no blank, control byte or
    // byte beyond ASCII, and never something a program reads as an option.
    const WebLink link = WebLink::of(item);
    if (link.kind == WebLink::Desktop) {
        FUZZ_CHECK(!link.target.isEmpty() && link.target.front() != u'-');
        for (const QChar c : link.target)
            FUZZ_CHECK(c.unicode() > 0x20 && c.unicode() < 0x7f);
    }
    FUZZ_CHECK(link.kind != WebLink::Refused || !link.message.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    checkLine(input);

    // As the directory reader would hand it over: one line at a time, CR LF cut.
    qsizetype start = 0;
    while (start <= input.size()) {
        qsizetype end = input.indexOf('\n', start);
        if (end < 0)
            end = input.size();
        QByteArrayView line = input.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        checkLine(line);
        start = end + 1;
    }
    return 0;
}
