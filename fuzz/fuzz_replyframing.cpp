// Reply framing sees every server's first bytes, cut anywhere by TCP: any
// reply, in any chunks, must give the same content and the same ending as
// the reply in one piece, and never more than a length header announced.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "core/replyframing.h"
#include "fuzz/fuzzcheck.h"

namespace {
struct Outcome {
    QByteArray content;
    int mode = 0;
    bool serverError = false;
    bool ended = false;
    bool cutShort = false;
};

// Content up to the point the reply is whole, as the network document
// stops reading there.
template <class Chunks>
Outcome run(Chunks chunks, bool endLineEnds)
{
    ReplyFraming framing;
    framing.setEndLineEndsReply(endLineEnds);
    framing.reset();
    Outcome out;
    chunks([&](QByteArrayView chunk) {
        if (out.ended)
            return;
        const QByteArrayView content = framing.take(chunk);
        out.content += content.toByteArray();
        out.ended = framing.ended();
    });
    if (!out.ended)
        out.content += framing.close().toByteArray();
    FUZZ_CHECK(framing.received() == quint64(out.content.size()));
    if (framing.mode() == ReplyMode::LengthHeader && framing.expectedSize() != 0)
        FUZZ_CHECK(framing.received() <= framing.expectedSize());
    out.mode = framing.mode();
    out.serverError = framing.serverError();
    out.ended = out.ended || framing.ended();
    out.cutShort = framing.cutShort();
    return out;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const bool endLineEnds = data[0] & 1;
    quint32 seed = quint32(data[0]) << 8 | data[1];
    const QByteArrayView input(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    const Outcome whole = run([&](auto take) { take(input); }, endLineEnds);
    const Outcome pieces = run(
        [&](auto take) {
            for (qsizetype pos = 0; pos < input.size();) {
                seed = seed * 1103515245u + 12345u;
                const quint32 r = seed >> 16;
                const qsizetype piece = (r & 7) == 0 ? qsizetype(r % 4096) + 1 : qsizetype(r % 9) + 1;
                const QByteArrayView chunk = input.sliced(pos, qMin(piece, input.size() - pos));
                pos += chunk.size();
                take(chunk);
            }
        },
        endLineEnds);

    FUZZ_CHECK(pieces.mode == whole.mode);
    FUZZ_CHECK(pieces.serverError == whole.serverError);
    FUZZ_CHECK(pieces.cutShort == whole.cutShort);
    // An end line may be seen at a chunk's end before the end of the whole
    // (the one-piece reply ran on past it); then the pieces are its beginning.
    if (pieces.ended)
        FUZZ_CHECK(whole.content.startsWith(pieces.content));
    else
        FUZZ_CHECK(pieces.content == whole.content && !whole.ended);
    return 0;
}
