// Directory menus come straight from servers, in whatever pieces TCP makes
// of them: any bytes, cut anywhere, must give a document whose items, hints
// and buffers stay within their bounds.
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/transactionengine.h"
#include "directory/model/gopherdir.h"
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
    void documentChanged(CDocument *, const DocumentNotice &notice) override
    {
        if (const auto *added = notice.as<DirItemsAdded>()) {
            const DirRows rows = added->rows;
            FUZZ_CHECK(rows.first == announced);
            FUZZ_CHECK(rows.count > 0);
            announced += rows.count;
            FUZZ_CHECK(announced == doc->itemCount());
        } else if (const auto *selected = notice.as<DirLineSelected>()) {
            FUZZ_CHECK(selected->item >= 0 && selected->item < doc->itemCount());
        } else if (notice.is<DirMenuComplete>()) {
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
    const qsizetype inputSize = qsizetype(size - 2);

    ChunkServices services;
    HintChecker hints;
    FuzzDir doc(services);
    hints.doc = &doc;
    doc.addObserver(&hints);

    feedInChunks(data, size, [&](QByteArrayView chunk) {
        doc.receive(chunk);
        // The text of an error reply is kept by the base for its message.
        FUZZ_CHECK(doc.serverError() || doc.replySize() <= CGopherDir::MaxLineLength + chunk.size());
    });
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
    FUZZ_CHECK(doc.bytesReceived() <= quint64(inputSize));
    for (qsizetype i = 0; i < doc.itemCount(); ++i) {
        const CBookmark &item = *doc.itemAt(i);
        FUZZ_CHECK(item.request().contains("\r\n"));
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
