// The +VIEWS lines a server offers, as any bytes: every line splits into
// its parts without losing a byte of the view, the size stays a sane byte
// count, and the request built for the view is one line.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "core/bookmark.h"
#include "fuzz/fuzzcheck.h"
#include "gopherplus/model/viewchoice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray line(reinterpret_cast<const char *>(data), qsizetype(size));
    const CEvalView eval = splitViewLine(line);
    FUZZ_CHECK(line.startsWith(eval.view));
    FUZZ_CHECK(!eval.view.contains(':'));
    FUZZ_CHECK(eval.view.startsWith(eval.type));
    FUZZ_CHECK(!eval.type.contains(' '));
    if (!eval.languageTag.isEmpty())
        FUZZ_CHECK(eval.view == eval.type + ' ' + eval.languageTag);
    FUZZ_CHECK(line.endsWith(eval.sizeText));
    FUZZ_CHECK(!eval.sizeText.startsWith(' '));
    FUZZ_CHECK(viewSize(eval.sizeText) <= 0x7fffffffu);

    // The selector part stops at the first TAB, CR or LF, and the view goes
    // back as it came.
    CBookmark item('0', "t", "/sel\tx\r\n", "h", 70);
    requestView(item, eval.view);
    FUZZ_CHECK(item.request() == "/sel\t+" + eval.view + "\r\n");
    return 0;
}
