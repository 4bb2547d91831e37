// The check of a plain reply's first bytes sees whatever a server sends,
// cut anywhere by TCP: in any chunks it must reach the verdict it reaches
// for the reply in one piece, hold no more than it may, and let every byte
// of a plain reply through.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzzcheck.h"
#include "platform/tlsanswer.h"

namespace {
struct Outcome {
    TlsAnswerCheck::Verdict verdict;
    QByteArray through;   // what the stream hands the reader for a plain reply
};

// Fed as the stream feeds it: while undecided, then the rest is read past it.
Outcome run(QByteArrayView reply, qsizetype chunk)
{
    TlsAnswerCheck check;
    qsizetype at = 0;
    while (at < reply.size() && check.verdict() == TlsAnswerCheck::Verdict::Undecided) {
        const qsizetype n = qMin(chunk, reply.size() - at);
        check.feed(reply.sliced(at, n));
        at += n;
        FUZZ_CHECK(check.held().size() <= 2 * (5 + 18432) + chunk);
    }
    if (check.verdict() == TlsAnswerCheck::Verdict::Undecided)
        check.end();
    return {check.verdict(), check.held() + reply.sliced(at).toByteArray()};
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the chunk size; the rest is the reply.
    const qsizetype chunk = 1 + data[0] % 64;
    const QByteArrayView reply(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const Outcome whole = run(reply, qMax<qsizetype>(1, reply.size()));
    const Outcome cut = run(reply, chunk);
    FUZZ_CHECK(whole.verdict != TlsAnswerCheck::Verdict::Undecided);
    FUZZ_CHECK(whole.verdict == cut.verdict);
    if (whole.verdict == TlsAnswerCheck::Verdict::Plain)
        FUZZ_CHECK(whole.through == reply && cut.through == reply);
    return 0;
}
