// Phone-book replies come straight from a ph server, cut anywhere by TCP:
// any bytes must give field names and entries within their bounds, in a
// list a user can still search, copy and reload.
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

#include "fuzz/chunkservices.h"
#include "fuzz/fuzzcheck.h"
#include "services/model/phonetext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_phonereply";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    if (size < 2)
        return 0;
    ChunkServices services;
    CPhoneText doc(services);
    // Every chunk, also after the reply said it was complete: the field
    // list ends at ":Ok." and what follows is read as query replies.
    bool wasFieldsPhase = true;
    feedInChunks(data, size, [&](QByteArrayView chunk) {
        doc.receive(chunk);
        FUZZ_CHECK(wasFieldsPhase || !doc.isFieldsPhase());
        wasFieldsPhase = doc.isFieldsPhase();
    });
    doc.finish();

    FUZZ_CHECK(doc.responseCount() <= CPhoneText::MaxLines);
    FUZZ_CHECK(doc.highestEntry() >= 0);
    for (int i = 0; i < doc.responseCount(); ++i) {
        const QByteArray line = doc.response(i);
        FUZZ_CHECK(line.size() <= CPhoneText::MaxLineLength);
        FUZZ_CHECK(!line.contains('\n') && !line.contains('\r'));
    }
    // What a user can do with any list.
    doc.FindText(QStringLiteral("a OR e"), true, false, false);
    doc.FindText(QStringLiteral("a ADJ e"), false, true, false);
    FUZZ_CHECK(doc.findPosition() >= 0 && doc.findPosition() <= qMax(0, doc.responseCount() - 1));
    doc.copyLines({0, doc.responseCount() / 2, doc.responseCount() + 5, -1});
    doc.onCommand(57634);   // Copy
    doc.deleteContents();
    FUZZ_CHECK(doc.responseCount() == 0 && doc.isFieldsPhase());
    return 0;
}
