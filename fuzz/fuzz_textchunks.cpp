// Text documents come straight from servers, cut anywhere by TCP: any
// bytes must give lines within their bounds and a document a user can still
// search and copy.
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

#include "documents/gophertextdoc.h"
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
    // The first two bytes seed where the rest is cut into chunks.
    quint32 seed = quint32(data[0]) << 8 | data[1];
    const QByteArrayView input(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    ChunkServices services;
    CGopherTextDoc doc(services);
    qsizetype pos = 0;
    while (pos < input.size()) {
        seed = seed * 1103515245u + 12345u;
        const quint32 r = seed >> 16;
        const qsizetype piece = (r & 7) == 0 ? qsizetype(r % 8192) + 1 : qsizetype(r % 17) + 1;
        const QByteArrayView chunk = input.sliced(pos, qMin(piece, input.size() - pos));
        pos += chunk.size();
        doc.receive(chunk);
    }
    doc.finish();

    FUZZ_CHECK(doc.lineCount() <= CQTextDoc::MaxLines);
    FUZZ_CHECK(doc.bytesReceived() <= quint64(input.size()));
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
