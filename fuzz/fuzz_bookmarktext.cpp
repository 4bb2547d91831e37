// Clipboard text pasted into the Bookmark Editor can be anything. Every
// bookmark found must be one the store can save and a window can open, and
// one whose fields hold nothing the text form gives a meaning to comes back
// unchanged from its own item text block.
#include <cstddef>
#include <cstdint>

#include "bookmarks/model/bookmarktext.h"
#include "fuzz/fuzzcheck.h"

namespace {

bool plainField(const QByteArray &field)
{
    for (const char *word : {"\r", "\n", "\t", "Host=", "Name=", "Type=", "Port=", "Path=", "gopher://", "GOPHER://"}) {
        if (field.contains(word))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<CBookmark> found = BookmarkText::parse(input);
    FUZZ_CHECK(found.size() <= input.count("Host=") + input.count("gopher://") + input.count("GOPHER://"));
    // Values never overlap from one record to the next, so what is found
    // stays in proportion to the text.
    qsizetype total = 0;
    for (const CBookmark &item : found)
        total += item.title().size() + item.host().size() + item.request().size();
    FUZZ_CHECK(total <= 4 * input.size() + 16 * found.size());
    for (const CBookmark &item : found) {
        FUZZ_CHECK(!item.host().isEmpty());
        FUZZ_CHECK(CBookmark::asciiLower(item.host()) == item.host());
        FUZZ_CHECK(item.request().endsWith("\r\n"));
        FUZZ_CHECK(!item.title().isEmpty());
        FUZZ_CHECK(!(item.isAsk() && item.isGopherPlus()));

        // A host with a colon or a slash would also change the URL line
        // the block holds.
        if (!plainField(item.title()) || !plainField(item.host()) || item.host().contains(':')
            || item.host().contains('/') || !plainField(item.request().chopped(2)))
            continue;
        const QList<CBookmark> again = BookmarkText::parse(BookmarkText::blocks({&item}));
        FUZZ_CHECK(again.size() == 1);
        const CBookmark &back = again.first();
        FUZZ_CHECK(back.type() == item.type());
        FUZZ_CHECK(back.title() == item.title());
        FUZZ_CHECK(back.host() == item.host());
        FUZZ_CHECK(back.port() == item.port());
        FUZZ_CHECK(back.request() == item.request());
        FUZZ_CHECK(back.flags() == item.flags());
    }
    return 0;
}
