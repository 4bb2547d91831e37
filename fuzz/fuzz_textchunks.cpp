// Text documents come straight from servers, cut anywhere by TCP: any
// bytes must give lines within their bounds and a document a user can still
// search and copy.
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

#include "documents/model/gophertextdoc.h"
#include "fuzz/chunkservices.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_textchunks";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    if (size < 2)
        return 0;
    ChunkServices services;
    CGopherTextDoc doc(services);
    feedInChunks(data, size, [&](QByteArrayView chunk) { doc.receive(chunk); });
    doc.finish();

    FUZZ_CHECK(doc.lineCount() <= CQTextDoc::maxLines());
    FUZZ_CHECK(doc.bytesReceived() <= quint64(size - 2));
    for (int i = 0; i < doc.lineCount(); ++i) {
        const QByteArray line = doc.line(i);
        FUZZ_CHECK(line.size() <= CQTextDoc::MaxLineLength);
        FUZZ_CHECK(!line.contains('\n'));
    }
    // What a user can do with any text.
    doc.FindText(QStringLiteral("a OR e"), true, false, false);
    doc.FindText(QStringLiteral("a ADJ e"), false, true, false);
    doc.onCommand(57634);   // Copy
    doc.deleteContents();
    FUZZ_CHECK(doc.lineCount() == 0);
    return 0;
}
