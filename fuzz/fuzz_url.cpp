// URLs arrive from the command line, the clipboard, bookmarks and server
// text. Escaping must be lossless for any bytes, and a parsed item must be
// one the transaction engine can send as it is.
#include <cstddef>
#include <cstdint>

#include "core/bookmark.h"
#include "core/itemurl.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));

    const QByteArray escaped = urlEscape(input);
    FUZZ_CHECK(urlUnescape(escaped) == input);
    FUZZ_CHECK(urlUnescape(input).size() <= input.size());

    CBookmark item;
    QString problem;
    if (!parseUrl(input, item, &problem)) {
        FUZZ_CHECK(!problem.isEmpty());
        FUZZ_CHECK(item.host().isEmpty() && item.request().isEmpty());
        return 0;
    }
    FUZZ_CHECK(item.request().endsWith("\r\n"));
    FUZZ_CHECK(!hasUpperAscii(item.host()));
    FUZZ_CHECK(!item.host().isEmpty());
    FUZZ_CHECK(item.port() != 0);
    FUZZ_CHECK(!item.isAsk());
    FUZZ_CHECK(!item.title().isEmpty());

    // One request line, nothing a server would cut short.
    const QByteArray request = item.request().chopped(2);
    FUZZ_CHECK(!request.contains('\r') && !request.contains('\n') && !request.contains('\0'));

    // Every URL Tarnwick shows opens the same item again.
    CBookmark again;
    FUZZ_CHECK(parseUrl(itemUrl(item), again));
    FUZZ_CHECK(again.type() == item.type());
    FUZZ_CHECK(again.request() == item.request());
    FUZZ_CHECK(again.host() == item.host());
    FUZZ_CHECK(again.port() == item.port());
    FUZZ_CHECK(again.isGopherPlus() == item.isGopherPlus());
    (void)itemTextBlock(item);
    return 0;
}
