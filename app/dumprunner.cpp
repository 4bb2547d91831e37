#include "app/dumprunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/dumpwatchdog.h"
#include "core/bookmark.h"
#include "platform/fileerrors.h"
#include "resources/stringtable.h"
#include "core/gopherplusrequest.h"
#include "core/itemtypes.h"
#include "core/itemurl.h"
#include "core/services.h"
#include "core/tarnwickdoc.h"
#include "core/transactionengine.h"
#include "core/weblink.h"
#include "directory/model/gopherdir.h"
#include "documents/model/gophertextdoc.h"
#include "gopherplus/model/extinfodoc.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/launcher.h"
#include "platform/profile.h"
#include "platform/sockets.h"
#include "platform/tlsstream.h"
#include "platform/truststore.h"

namespace {
void writeOut(FILE *to, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}

// A message for the person who ran the dump, a line of its own on standard
// error.
void say(const QString &message) { writeOut(stderr, message.toUtf8() + '\n'); }

// Printed lines gather here and go out 64 KiB at a time. Each line is sized
// once and written in place: no zero-filling first, no allocation per line.
class OutputBlock {
public:
    static constexpr size_t FlushAt = 64 * 1024;

    explicit OutputBlock(FILE *to) : m_to(to) {}
    explicit OutputBlock(QByteArray *into) : m_into(into) {}
    OutputBlock(const OutputBlock &) = delete;
    OutputBlock &operator=(const OutputBlock &) = delete;
    ~OutputBlock() { flush(); }

    // Room for n more bytes; commit() says how many were used.
    char *room(size_t n)
    {
        if (m_used + n > m_size) {
            flush();
            if (n > m_size) {
                m_size = std::max(n, FlushAt * 2);
                m_data = std::make_unique_for_overwrite<char[]>(m_size);
            }
        }
        return m_data.get() + m_used;
    }
    void commit(const char *end)
    {
        m_used = size_t(end - m_data.get());
        if (m_used >= FlushAt)
            flush();
    }
    void flush()
    {
        if (m_used && m_into)
            m_into->append(m_data.get(), qsizetype(m_used));
        else if (m_used)
            std::fwrite(m_data.get(), 1, m_used, m_to);
        m_used = 0;
    }

private:
    FILE *m_to = nullptr;
    QByteArray *m_into = nullptr;
    // A line of the longest kept menu line fits without a reallocation.
    size_t m_size = FlushAt * 2 + 4096;
    std::unique_ptr<char[]> m_data = std::make_unique_for_overwrite<char[]>(m_size);
    size_t m_used = 0;
};

// type, title, selector, host, port and the Gopher+ mark, TAB-separated,
// the host lower-cased.
void appendLine(OutputBlock &out, char type, QByteArrayView title, QByteArrayView selector, QByteArrayView host,
                quint16 port, quint8 flags)
{
    // A request's line ends at its first CR LF pair.
    if (!selector.isEmpty() && std::memchr(selector.data(), '\r', size_t(selector.size()))) {
        if (const qsizetype end = selector.indexOf(QByteArrayView("\r\n")); end >= 0)
            selector.truncate(end);
    }
    const bool marked = flags & (CBookmark::AskFlag | CBookmark::GopherPlusFlag);
    // Five digits at most for the port.
    char *to = out.room(size_t(title.size() + selector.size() + host.size()) + 6 + 5 + 2);
    const auto put = [&to](QByteArrayView bytes) {
        if (!bytes.isEmpty())
            std::memcpy(to, bytes.data(), size_t(bytes.size()));
        to += bytes.size();
    };
    *to++ = type;
    *to++ = '\t';
    put(title);
    *to++ = '\t';
    put(selector);
    *to++ = '\t';
    for (const char c : host)
        *to++ = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    *to++ = '\t';
    to = std::to_chars(to, to + 5, port).ptr;
    if (marked) {
        *to++ = '\t';
        *to++ = (flags & CBookmark::AskFlag) ? '?' : '+';
    }
    *to++ = '\n';
    out.commit(to);
}

// One directory item as printed, read from its stored menu line.
void appendItemLine(OutputBlock &out, const CGopherDir &dir, qsizetype i, const TextEncoding *encoding)
{
    const CBookmark::MenuLineFields f = CBookmark::menuLineFields(dir.lineAt(i));
    if (encoding) {
        // Only the title is text for a person; selector and host stay bytes.
        const QByteArray title = encoding->toUtf8(f.title);
        appendLine(out, dir.typeAt(i), title, f.selector, f.host, f.port, dir.flagsAt(i));
        return;
    }
    appendLine(out, dir.typeAt(i), f.title, f.selector, f.host, f.port, dir.flagsAt(i));
}

// A directory of a million items goes out in large blocks through one
// buffer: a write and a handful of allocations per item took longer than
// receiving the menu. Prints items [from, count) and returns count.
qsizetype printDirectory(const CGopherDir &dir, qsizetype from, const TextEncoding *encoding)
{
    OutputBlock block(stdout);
    const qsizetype count = dir.itemCount();
    for (qsizetype i = from; i < count; ++i)
        appendItemLine(block, dir, i, encoding);
    return count;
}

struct DumpFileComplete {
    bool failed = false;
};

// A file item's bytes go to standard output as they arrive and none stays
// here, so an item of any size passes in flat memory.
class DumpFileDoc : public CTarnwickDoc {
    Q_DECLARE_TR_FUNCTIONS(DumpRunner)

public:
    using CTarnwickDoc::CTarnwickDoc;

protected:
    void ProcessData() override
    {
        const QByteArray bytes = std::exchange(m_reply, QByteArray());
        passOn(bytes);
    }
    bool TakesChunks() const override { return true; }
    void ProcessChunk(QByteArrayView chunk) override { passOn(chunk); }
    void TransferComplete() override
    {
        if (m_completionHandled || m_failed)
            return;
        m_completionHandled = true;
        updateAllViews(nullptr, DumpFileComplete{});
    }

private:
    void passOn(QByteArrayView bytes)
    {
        if (m_failed)
            return;
        if (const int error = writeWhole(STDOUT_FILENO, bytes.data(), bytes.size()); error != 0) {
            m_failed = true;
            m_services.messageBox(tr("Error writing standard output\n%1").arg(stringText(200 + fileErrorCause(error))),
                                  MsgIcon::Exclamation, MsgButtons::Ok, 0);
            updateAllViews(nullptr, DumpFileComplete{true});
        }
    }

    bool m_failed = false;
};

// Nobody can be asked: a certificate passes when the trust file holds it
// or the user named its fingerprint on the command line, which then goes
// into the file as if trusted always.
class DumpCertificateJudge : public CertificateJudge {
    Q_DECLARE_TR_FUNCTIONS(DumpRunner)

public:
    explicit DumpCertificateJudge(const DumpRunner::Certificates &c) : m_store(c.trustFile), m_accept(c.accept) {}

    bool trust(const PeerCertificate &c) override
    {
        const QString where = QString::fromUtf8(CBookmark::hostPortTitle(c.host, c.port));
        QByteArray stored;
        switch (m_store.check(c.host, c.port, c.fingerprint, &stored)) {
        case TrustStore::Match::Trusted:
            // Still the certificate the user chose; only its dates ran out.
            if (!c.validity.isEmpty())
                say(tr("The certificate of %1 is the one you trust, but %2.").arg(where, c.validity));
            return true;
        case TrustStore::Match::Changed:
            say(tr("The certificate of %1 has changed: it was %2, it is now %3.\n"
                   "Refused until the old one is removed from %4.")
                    .arg(where, QString::fromLatin1(stored), QString::fromLatin1(c.fingerprint), m_store.path()));
            return false;
        case TrustStore::Match::Unknown:
            break;
        }
        if (!m_accept.isEmpty() && m_accept == c.fingerprint) {
            if (QString error; !m_store.add({c.host, c.port, c.fingerprint}, &error))
                say(tr("The certificate is trusted for this run only: %1").arg(error));
            return true;
        }
        say(tr("The certificate of %1 is not trusted (%2).\nIts fingerprint is %3\n"
               "To trust it, run again with --accept-certificate %3")
                .arg(where, c.problem, QString::fromLatin1(c.fingerprint)));
        return false;
    }

private:
    TrustStore m_store;
    QByteArray m_accept;
};

// Services without a desktop: messages go to standard error, and the
// documents live here instead of in windows.
class DumpServices : public Services, public DocumentObserver {
public:
    explicit DumpServices(const QString &settingsPath, std::optional<TextEncoding> encoding)
        : m_encoding(std::move(encoding)),
          m_settings(std::make_unique<PrivateProfile>(settingsPath)),
          m_sockets(std::make_unique<AsyncSockets>(nullptr, std::make_unique<SystemResolver>())),
          m_engine(std::make_unique<CTransactionEngine>(*this))
    {
        m_sockets->setSink(m_engine.get());
    }
    ~DumpServices() override
    {
        m_documents.clear();
        m_engine.reset();
        m_sockets.reset();
    }

    int status = -1;   // set once the run has its outcome

    // From here on a run that stops getting anywhere ends with
    // DumpRunner::TimedOut; peer names the server in the message.
    void watch(int timeoutSeconds, const QString &peer)
    {
        m_watchdog = std::make_unique<DumpWatchdog>(
            *m_engine, timeoutSeconds, peer, [this] { return bytesSoFar(); },
            [this](const QString &message) {
                if (status >= 0)
                    return;
                printStalledMenus();
                writeOut(stderr, message.toUtf8() + '\n');
                finishWith(DumpRunner::TimedOut);
            });
        m_sockets->setSink(m_watchdog.get());
        m_watchdog->start();
    }

    PrivateProfile &settings() override { return *m_settings; }
    int messageBox(const QString &text, MsgIcon, MsgButtons buttons, int) override
    {
        writeOut(stderr, text.toUtf8() + '\n');
        m_failed = true;
        // Nobody can answer: keep what arrived rather than close.
        return buttons == MsgButtons::OkCancel ? MsgAnswer::Cancel : MsgAnswer::Ok;
    }
    void showHelp(int) override {}
    void statusText(CDocument *, const QString &) override {}
    ClipboardText &clipboard() override { return m_clipboard; }
    QString saveFileName(const FileDialogRequest &) override { return {}; }
    QString openFileName(const FileDialogRequest &) override { return {}; }
    Clock &clock() override { return m_clock; }
    ProgramLauncher &launcher() override { return m_launcher; }
    AsyncSockets &sockets() override { return *m_sockets; }
    CTransactionEngine &transactions() override { return *m_engine; }
    CertificateJudge *certificateJudge() override { return m_judge.get(); }
    void setCertificateJudge(std::unique_ptr<CertificateJudge> judge) { m_judge = std::move(judge); }

    void closeDocument(CDocument *doc) override
    {
        // Later: the document is often inside one of its own steps.
        QTimer::singleShot(0, [this, doc] { forget(doc); });
    }

    CTarnwickDoc *openItem(CBookmark &item, int kind, int homeIndex, const UploadRecord &upload) override
    {
        char remembered = 0;
        if (item.isGopherPlus() && !item.requestSuffix().contains("\t1")) {
            if (item.attributeText().isEmpty()) {
                remembered = item.type();
                item.setType('$');
            } else {
                item.setSelector(gopherPlusRequest(item));
            }
        }
        std::unique_ptr<CTarnwickDoc> doc;
        if (remembered) {
            item.setType(remembered);
            doc = std::make_unique<CExtInfoDoc>(*this);
        } else if (templateIdFor(item) == TemplateId::Directory) {
            doc = std::make_unique<CGopherDir>(*this);
        } else if (templateIdFor(item) == TemplateId::Text) {
            doc = std::make_unique<CGopherTextDoc>(*this);
        } else if (templateIdFor(item) == TemplateId::Transfer || templateIdFor(item) == TemplateId::Picture) {
            doc = std::make_unique<DumpFileDoc>(*this);
        } else {
            say(QCoreApplication::translate("DumpRunner", "Only directories, text and files can be dumped so far: %1")
                    .arg(QString::fromUtf8(itemUrl(item))));
            m_failed = true;
            return nullptr;
        }
        CTarnwickDoc *raw = doc.get();
        raw->addObserver(this);
        m_documents.push_back(std::move(doc));
        raw->setOpenInfo(kind, homeIndex, upload);
        raw->OpenItem(item);
        return raw;
    }
    void addWindow(const QByteArray &, CTarnwickDoc *) override {}
    void removeWindow(const QByteArray &, CTarnwickDoc *) override {}
    CTarnwickDoc *findWindow(const QByteArray &) const override { return nullptr; }
    bool activateWindow(const QByteArray &) override { return false; }
    void runHomeServerDialog() override {}
    void runFetchDialog(const CBookmark *) override {}
    void showItemInformation(const CBookmark &, bool) override {}
    void addBookmark(const CBookmark &) override {}

    void documentChanged(CDocument *doc, const DocumentNotice &notice) override
    {
        if (const auto *file = notice.as<DumpFileComplete>(); file && status < 0) {
            finishWith(file->failed ? 1 : 0);
            return;
        }
        if (auto *text = dynamic_cast<CGopherTextDoc *>(doc); text && notice.is<TextComplete>() && status < 0) {
            for (int i = 0; i < text->lineCount(); ++i)
                writeOut(stdout, (m_encoding ? m_encoding->toUtf8(text->line(i)) : text->line(i)) + '\n');
            std::fflush(stdout);
            // A text cut at its line limit is only part of the item.
            finishWith(text->text().overflow() ? 1 : outcome(*text));
            return;
        }
        auto *dir = dynamic_cast<CGopherDir *>(doc);
        if (!dir || status >= 0)
            return;
        if (notice.is<DirCleared>()) {
            m_printed.erase(dir);
            return;
        }
        // Printed as they arrive, and then let go: a dump of any directory
        // holds only the items of the chunk in hand.
        if (notice.is<DirItemsAdded>()) {
            printNewItems(*dir);
            return;
        }
        if (!notice.is<DirMenuComplete>())
            return;
        printNewItems(*dir);
        std::fflush(stdout);
        // A directory cut at its limit is only part of the menu.
        finishWith(dir->isCutAtLimit() ? 1 : outcome(*dir));
    }

private:
    // The items a stalled menu did send are printed before the timeout is
    // reported: its status says the menu is not whole.
    void printStalledMenus()
    {
        for (const auto &doc : m_documents) {
            if (auto *dir = dynamic_cast<CGopherDir *>(doc.get()))
                printNewItems(*dir);
        }
        std::fflush(stdout);
    }
    void printNewItems(CGopherDir &dir)
    {
        qsizetype &printed = m_printed[&dir];
        printed = printDirectory(dir, printed, m_encoding ? &*m_encoding : nullptr);
        dir.releaseItemsBefore(printed);
    }
    quint64 bytesSoFar() const
    {
        quint64 bytes = m_forgottenBytes;
        for (const auto &doc : m_documents)
            bytes += doc->bytesReceived();
        return bytes;
    }

    // What arrived is printed either way; a reply that was not whole must
    // not pass for one.
    static int outcome(const CTarnwickDoc &doc)
    {
        if (!doc.transferCutOff())
            return 0;
        writeOut(stderr, doc.cutOffText().toUtf8() + '\n');
        return 1;
    }
    void forget(CDocument *doc)
    {
        for (auto it = m_documents.begin(); it != m_documents.end(); ++it) {
            if (it->get() == doc) {
                m_printed.erase(static_cast<const CDocument *>(doc));
                m_forgottenBytes += (*it)->bytesReceived();
                m_documents.erase(it);
                break;
            }
        }
        if (m_documents.empty() && status < 0)
            finishWith(1);
    }
    void finishWith(int code)
    {
        status = code;
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    }

    std::optional<TextEncoding> m_encoding;
    std::unique_ptr<PrivateProfile> m_settings;
    std::unique_ptr<AsyncSockets> m_sockets;
    std::unique_ptr<CTransactionEngine> m_engine;
    std::vector<std::unique_ptr<CTarnwickDoc>> m_documents;
    MemoryClipboard m_clipboard;
    SystemClock m_clock;
    SystemLauncher m_launcher;
    bool m_failed = false;
    std::unique_ptr<CertificateJudge> m_judge;
    // Passes the sockets' events on to the engine, watching them.
    std::unique_ptr<DumpWatchdog> m_watchdog;
    quint64 m_forgottenBytes = 0;
    // Per directory: the items printed so far.
    std::map<const CDocument *, qsizetype> m_printed;
};
}

QByteArray DumpRunner::itemLine(const CBookmark &item)
{
    QByteArray line;
    {
        OutputBlock block(&line);
        appendLine(block, item.type(), item.title(), item.bareSelector() + item.requestSuffix(), item.host(),
                   item.port(), item.flags());
    }
    return line;
}

int DumpRunner::run(const QByteArray &url, const QString &settingsPath, int timeoutSeconds,
                    const std::optional<TextEncoding> &encoding, const Certificates &certificates)
{
    DumpServices services(settingsPath, encoding);
    services.setCertificateJudge(std::make_unique<DumpCertificateJudge>(certificates));
    if (const int error = services.sockets().startup(0x0101)) {
        say(QCoreApplication::translate("DumpRunner", "Can't talk to WinSock because\n%1").arg(errorText(error)));
        return 1;
    }
    CBookmark item;
    if (QString problem; !parseUrl(url, item, &problem)) {
        say(QCoreApplication::translate("DumpRunner", "Not a gopher URL: %1\n%2").arg(QString::fromUtf8(url), problem));
        return 2;
    }
    // A link out of Gopherspace names no file to fetch: its address is the
    // content.
    switch (const WebLink link = WebLink::of(item); link.kind) {
    case WebLink::Desktop:
        writeOut(stdout, link.target.toUtf8() + '\n');
        return 0;
    case WebLink::Gopher:
        writeOut(stdout, link.url + '\n');
        return 0;
    case WebLink::Refused:
        writeOut(stderr, link.message.toUtf8() + '\n');
        return 1;
    case WebLink::NotALink:
        break;
    }
    services.watch(timeoutSeconds, QString::fromUtf8(CBookmark::hostPortTitle(item.host(), item.port())));
    if (!services.openItem(item, OpenKind::Plain, 0, {}))
        return 1;
    QCoreApplication::exec();
    return services.status < 0 ? 1 : services.status;
}
