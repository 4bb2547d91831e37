// One large download into a real file: in a real transfer window (shown
// offscreen, automatic naming into a temporary download directory, the
// system clock for the rate) and by `curl -o FILE`, from the same fixture
// server and the same page-cached file, alternating, with the medians of
// the rounds. The same window is also timed with every chunk taken through
// the document's reply buffer, the path a download took before it wrote
// chunks where they lie, so the cost of that extra copy shows. Prints every
// round, the medians and their ratios, and the peak memory over the empty
// window's. A measurement, not a test: exits 0 whatever the figures,
// non-zero only when a download or the set-up failed.
//
//   bench_xfer [--size BYTES] [--rounds N]   (default 1 GiB, 5 rounds)
#include "tools/fixture/fileserverprocess.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "documents/model/gopherxferdoc.h"
#include "documents/view/xferview.h"
#include "printing/model/downloadedfiles.h"
#include "tests/support/testservices.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr qint64 kDefaultSize = qint64(1) << 30;
constexpr qint64 kBlock = qint64(1) << 20;
constexpr double kMemoryTargetMb = 30.0;

double seconds(const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }
double cpuOf(const rusage &u) { return seconds(u.ru_utime) + seconds(u.ru_stime); }
rusage usageNow()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u;
}
double peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

bool writePatternFile(const QString &path, qint64 size)
{
    QByteArray block(int(kBlock), Qt::Uninitialized);
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 7 + i / 251) & 0xff);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (qint64 left = size; left > 0; left -= kBlock) {
        const qint64 n = std::min(left, kBlock);
        if (file.write(block.constData(), n) != n)
            return false;
    }
    return file.flush();
}

QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

// The program's services with the system clock, so the window computes its
// rate as it does for a user, and a list of downloaded files.
class XferServices : public TestServices {
public:
    Clock &clock() override { return systemClock; }
    CDownloadedFiles *downloadedFiles() override { return &files; }
    SystemClock systemClock;
    CDownloadedFiles files{*this};
};

// The download path as it was: every chunk appended to the reply first.
class ReplyPathDoc : public CGopherXferDoc {
public:
    using CGopherXferDoc::CGopherXferDoc;

protected:
    bool TakesChunks() const override { return false; }
};

class CompletionWatch : public DocumentObserver {
public:
    explicit CompletionWatch(QEventLoop &loop) : m_loop(loop) {}
    void documentChanged(CDocument *, const DocumentNotice &notice) override
    {
        if (notice.is<XferComplete>() || notice.is<XferFailed>())
            m_loop.quit();
    }

private:
    QEventLoop &m_loop;
};

struct Measurement {
    double wall = 0;
    double cpu = 0;
    double system = 0;   // of cpu, the kernel's part
    qint64 bytes = 0;
    bool ok = false;
};

// One download in a transfer window, from the start of the item to its
// "... done"; the file is deleted afterwards unless *keptPath is wanted.
template <class Doc>
Measurement downloadInWindow(XferServices &services, quint16 port, qint64 expected, QString *keptPath = nullptr)
{
    Measurement m;
    QEventLoop loop;
    CompletionWatch watch(loop);
    auto doc = std::make_unique<Doc>(services);
    auto view = std::make_unique<CXferView>(doc.get(), XferViewContext{&services});
    doc->addObserver(view.get());
    doc->addObserver(&watch);
    view->show();
    const rusage before = usageNow();
    QElapsedTimer wall;
    wall.start();
    if (doc->OpenItem(CBookmark('9', "Big file", "/big.bin", "127.0.0.1", port))) {
        view->documentChanged(doc.get(), EverythingChanged{});
        loop.exec();
    }
    m.wall = double(wall.nsecsElapsed()) / 1e9;
    const rusage after = usageNow();
    m.cpu = cpuOf(after) - cpuOf(before);
    m.system = seconds(after.ru_stime) - seconds(before.ru_stime);
    const QString path = doc->path();
    m.bytes = QFileInfo(path).size();
    m.ok = !doc->failed() && !doc->isFileOpen() && m.bytes == expected
           && view->bytesText() == QStringLiteral("%1 bytes ... done").arg(expected) && services.prompts.isEmpty();
    for (const RecordedPrompt &p : services.prompts)
        std::fprintf(stderr, "bench_xfer: the window said: %s\n", qPrintable(p.text));
    services.prompts.clear();
    doc->removeObserver(&watch);
    view.reset();
    doc.reset();
    if (keptPath) {
        *keptPath = path;
        services.files.setKeep(path, true);
    }
    services.files.deleteMarked();
    return m;
}

Measurement downloadWithCurl(quint16 port, qint64 expected, const QString &file)
{
    const std::string url = "gopher://127.0.0.1:" + std::to_string(port) + "/9/big.bin";
    const std::string out = QFile::encodeName(file).toStdString();
    std::vector<char *> argv = {const_cast<char *>("curl"), const_cast<char *>("-s"), const_cast<char *>("-o"),
                                const_cast<char *>(out.c_str()), const_cast<char *>(url.c_str()), nullptr};
    Measurement m;
    QElapsedTimer wall;
    wall.start();
    pid_t pid = -1;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "bench_xfer: cannot run curl\n");
        return m;
    }
    int status = 0;
    rusage usage{};
    // wait4 gives this child's own usage.
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    m.wall = double(wall.nsecsElapsed()) / 1e9;
    m.cpu = cpuOf(usage);
    m.system = seconds(usage.ru_stime);
    m.bytes = QFileInfo(file).size();
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && m.bytes == expected;
    QFile::remove(file);
    return m;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void print(const char *label, const Measurement &m)
{
    std::printf("  %-22s %lld bytes in %.3f s wall, %.3f s CPU of which %.3f s system (%.0f MB/s)%s\n", label,
                static_cast<long long>(m.bytes), m.wall, m.cpu, m.system,
                m.wall > 0 ? double(m.bytes) / 1e6 / m.wall : 0.0, m.ok ? "" : "  FAILED");
}

struct Series {
    std::vector<double> wall, cpu;
    void add(const Measurement &m)
    {
        wall.push_back(m.wall);
        cpu.push_back(m.cpu);
    }
};

int usage()
{
    std::fputs("Usage: bench_xfer [--size BYTES] [--rounds N]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qint64 size = kDefaultSize;
    qint64 rounds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        char *end = nullptr;
        if ((option == "--size" || option == "--rounds") && i + 1 < argc) {
            const long long v = std::strtoll(argv[++i], &end, 10);
            if (!end || *end || v <= 0 || (option == "--rounds" && v > 100))
                return usage();
            (option == "--size" ? size : rounds) = v;
        } else {
            return usage();
        }
    }
    QApplication app(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);

    QTemporaryDir scratch;
    const QString served = scratch.filePath(QStringLiteral("big.bin"));
    const QString downloads = scratch.filePath(QStringLiteral("downloads"));
    if (!scratch.isValid() || !QDir().mkpath(downloads) || !writePatternFile(served, size)) {
        std::fputs("bench_xfer: cannot write the file to serve\n", stderr);
        return 1;
    }
    const QByteArray servedHash = sha256Of(served);   // also puts it in the page cache
    fixture::FileServerProcess server;
    const QString fixtureProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/tarnwick-fixture");
    if (!server.start(fixtureProgram, served)) {
        std::fprintf(stderr, "bench_xfer: cannot start %s\n", qPrintable(fixtureProgram));
        return 1;
    }

    XferServices services;
    SettingsAccess settings(services.settings());
    settings.writeFlag(Sect::Options, Key::AutoFileName, true);
    settings.writeText(Sect::Directories, Key::DownloadDirectory, QFile::encodeName(downloads));

    // The empty window: what the program needs before any byte arrives.
    double emptyMb = 0;
    {
        CGopherXferDoc doc(services);
        CXferView view(&doc, XferViewContext{&services});
        view.show();
        QCoreApplication::processEvents();
        view.repaint();
        emptyMb = peakRssMb();
    }

    // Untimed: first-touch costs, and the bytes checked once.
    QString checked;
    const Measurement first = downloadInWindow<CGopherXferDoc>(services, server.port(), size, &checked);
    const bool exact = first.ok && sha256Of(checked) == servedHash;
    QFile::remove(checked);
    downloadWithCurl(server.port(), size, scratch.filePath(QStringLiteral("curl.bin")));
    std::printf("%lld bytes from 127.0.0.1:%u, the window's copy %s\n", static_cast<long long>(size), server.port(),
                exact ? "byte-exact" : "NOT byte-exact");

    Series ours, reply, curl;
    bool allOk = exact;
    for (qint64 round = 0; round < rounds; ++round) {
        // Each takes its turn first: the page cache's write-back of the
        // last gigabyte slows whoever writes next.
        Measurement a, b, c;
        for (int turn = 0; turn < 3; ++turn) {
            switch ((turn + round) % 3) {
            case 0: a = downloadInWindow<CGopherXferDoc>(services, server.port(), size); break;
            case 1: b = downloadWithCurl(server.port(), size, scratch.filePath(QStringLiteral("curl.bin"))); break;
            default: c = downloadInWindow<ReplyPathDoc>(services, server.port(), size); break;
            }
        }
        allOk = allOk && a.ok && b.ok && c.ok;
        std::printf("round %lld\n", static_cast<long long>(round + 1));
        print("tarnwick window:", a);
        print("curl -o:", b);
        print("window, through reply:", c);
        ours.add(a);
        curl.add(b);
        reply.add(c);
    }
    server.stop();
    const double peakMb = peakRssMb();

    const double ow = median(ours.wall), oc = median(ours.cpu), cw = median(curl.wall), cc = median(curl.cpu);
    const double rw = median(reply.wall), rc = median(reply.cpu);
    std::printf("medians of %lld rounds\n", static_cast<long long>(rounds));
    std::printf("  tarnwick window:        %.3f s wall, %.3f s CPU\n", ow, oc);
    std::printf("  curl -o:                %.3f s wall, %.3f s CPU\n", cw, cc);
    std::printf("  window, through reply:  %.3f s wall, %.3f s CPU (the extra copy: %+.3f s CPU)\n", rw, rc, rc - oc);
    std::printf("ratio of medians, tarnwick / curl: wall %.2f, CPU %.2f\n", cw > 0 ? ow / cw : 0, cc > 0 ? oc / cc : 0);
    std::printf("memory: empty window %.1f MB, peak %.1f MB, difference %.1f MB\n", emptyMb, peakMb, peakMb - emptyMb);
    std::printf("target wall and CPU <= curl's: %s\n",
                !allOk ? "unknown, a download failed" : ow <= cw && oc <= cc ? "met" : "not met");
    std::printf("target memory <= %.0f MB over the empty window: %s\n", kMemoryTargetMb,
                peakMb - emptyMb <= kMemoryTargetMb ? "met" : "not met");
    return allOk ? 0 : 1;
}
