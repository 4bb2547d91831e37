#pragma once
// The services a document needs while it only receives chunks: no
// settings, clock or launcher, and a sockets layer that is never used.
#include <QByteArrayView>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/services.h"
#include "core/transactionengine.h"
#include "fuzz/fuzzcheck.h"
#include "platform/clipboard.h"
#include "platform/resolver.h"
#include "platform/sockets.h"

class ChunkServices : public Services {
public:
    ChunkServices()
        : m_sockets(nullptr, std::make_unique<TableResolver>()), m_engine(*this) {}

    PrivateProfile &settings() override { unreachable(); }
    int messageBox(const QString &, MsgIcon, MsgButtons, int) override { return MsgAnswer::Ok; }
    void showHelp(int) override {}
    void statusText(CDocument *, const QString &) override {}
    ClipboardText &clipboard() override { return m_clipboard; }
    QString saveFileName(const FileDialogRequest &) override { return {}; }
    QString openFileName(const FileDialogRequest &) override { return {}; }
    Clock &clock() override { unreachable(); }
    ProgramLauncher &launcher() override { unreachable(); }
    AsyncSockets &sockets() override { return m_sockets; }
    CTransactionEngine &transactions() override { return m_engine; }
    void closeDocument(CDocument *) override {}
    CTarnwickDoc *openItem(CBookmark &, int, int, const UploadRecord &) override { return nullptr; }
    void addWindow(const QByteArray &, CTarnwickDoc *) override {}
    void removeWindow(const QByteArray &, CTarnwickDoc *) override {}
    CTarnwickDoc *findWindow(const QByteArray &) const override { return nullptr; }
    bool activateWindow(const QByteArray &) override { return false; }
    void runHomeServerDialog() override {}
    void runFetchDialog(const CBookmark *) override {}
    void showItemInformation(const CBookmark &, bool) override {}
    void addBookmark(const CBookmark &) override {}

    MemoryClipboard m_clipboard;

private:
    [[noreturn]] static void unreachable()
    {
        FUZZ_CHECK(!"a document receiving chunks reached this service");
        std::abort();
    }
    AsyncSockets m_sockets;
    CTransactionEngine m_engine;
};


// Cuts data (after its first two bytes, which seed the cutting) into the
// pieces TCP might make of it: mostly small, now and then a large one.
template <class Receive>
void feedInChunks(const uint8_t *data, size_t size, Receive receive)
{
    if (size < 2)
        return;
    quint32 seed = quint32(data[0]) << 8 | data[1];
    const QByteArrayView input(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    qsizetype pos = 0;
    while (pos < input.size()) {
        seed = seed * 1103515245u + 12345u;
        const quint32 r = seed >> 16;
        const qsizetype piece = (r & 7) == 0 ? qsizetype(r % 8192) + 1 : qsizetype(r % 17) + 1;
        const QByteArrayView chunk = input.sliced(pos, qMin(piece, input.size() - pos));
        pos += chunk.size();
        receive(chunk);
    }
}
