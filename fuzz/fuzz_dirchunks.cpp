// Directory menus come straight from servers, in whatever pieces TCP makes
// of them: any bytes, cut anywhere, must give a document whose items, hints
// and buffers stay within their bounds.
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/transactionengine.h"
#include "directory/gopherdir.h"
#include "fuzz/chunkservices.h"
#include "fuzz/fuzzcheck.h"
#include "platform/clipboard.h"
#include "platform/resolver.h"
#include "platform/sockets.h"

namespace {

class FuzzDir : public CGopherDir {
public:
    using CGopherDir::CGopherDir;
    qsizetype replySize() const { return m_reply.size(); }
};

// Checks that the new-items hints cover the items once each, in order.
class HintChecker : public DocumentObserver {
public:
    void documentChanged(CDocument *, int hint, const QVariant &payload) override
    {
        if (hint == DirHint::ItemsAdded) {
            const DirRows rows = payload.value<DirRows>();
            FUZZ_CHECK(rows.first == announced);
            FUZZ_CHECK(rows.count > 0);
            announced += rows.count;
            FUZZ_CHECK(announced == doc->itemCount());
        } else if (hint == DirHint::SelectLine) {
            const DirRows rows = payload.value<DirRows>();
            FUZZ_CHECK(rows.count == 1 && rows.first >= 0 && rows.first < doc->itemCount());
        } else if (hint == DirHint::MenuComplete) {
            ++completes;
        }
    }
    // Outlives the document, which tells its observers when it goes.
    const CGopherDir *doc = nullptr;
    qsizetype announced = 0;
    int completes = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_dirchunks";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    if (size < 2)
        return 0;
    // The first two bytes seed where the rest is cut into chunks.
    quint32 seed = quint32(data[0]) << 8 | data[1];
    const QByteArrayView input(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    ChunkServices services;
    HintChecker hints;
    FuzzDir doc(services);
    hints.doc = &doc;
    doc.addObserver(&hints);

    qsizetype pos = 0;
    while (pos < input.size()) {
        seed = seed * 1103515245u + 12345u;
        const quint32 r = seed >> 16;
        // Mostly small pieces, sometimes a large one.
        const qsizetype piece = (r & 7) == 0 ? qsizetype(r % 8192) + 1 : qsizetype(r % 17) + 1;
        const QByteArrayView chunk = input.sliced(pos, qMin(piece, input.size() - pos));
        pos += chunk.size();
        doc.receive(chunk);
        // The text of an error reply is kept by the base for its message.
        FUZZ_CHECK(doc.serverError() || doc.replySize() <= CGopherDir::MaxLineLength + chunk.size());
    }
    doc.finish();

    // A Gopher+ error reply is shown as a message, never parsed as a menu.
    if (doc.serverError()) {
        FUZZ_CHECK(doc.itemCount() == 0);
        return 0;
    }
    FUZZ_CHECK(doc.isMenuComplete());
    FUZZ_CHECK(hints.completes == 1);
    FUZZ_CHECK(hints.announced == doc.itemCount());
    FUZZ_CHECK(doc.totalItems() == doc.itemCount());
    FUZZ_CHECK(doc.bytesReceived() <= quint64(input.size()));
    for (qsizetype i = 0; i < doc.itemCount(); ++i) {
        const CBookmark &item = *doc.itemAt(i);
        FUZZ_CHECK(item.selector().contains("\r\n"));
        FUZZ_CHECK(item.title().size() <= CGopherDir::MaxLineLength + 15);
    }

    // What a user can do with any menu.
    doc.FindText(QStringLiteral("a OR e"), true, false, false);
    doc.FindText(QStringLiteral("a ADJ e"), false, true, false);
    doc.copyTitles();
    FUZZ_CHECK(services.m_clipboard.text().count("\r\n") >= doc.itemCount());
    doc.deleteContents();
    FUZZ_CHECK(doc.itemCount() == 0);
    return 0;
}
