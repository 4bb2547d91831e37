// One large binary download over loopback, through a network document's own
// receive path (reply header, byte count, progress, end detection, then the
// document kind's processing, which writes every byte to a sink) and through
// curl writing to the same sink, from the same fixture server and the same
// page-cached file, and through a raw reader (a blocking socket read into a
// 1 MiB buffer and written straight on: the floor any client can reach).
// Prints every round, then each side's wall and CPU time and the per-round
// ratios to both comparators side by side, as median [min-max]. A
// measurement, not a test: exits 0 whatever the ratios, non-zero only when a
// download failed or the set-up did.
//
//   bench_download [--size BYTES] [--rounds N] [--sink PATH]
//     --size    bytes to serve (default 1 GiB)
//     --rounds  timed downloads of each kind (default 5)
//     --sink    where both write what they receive (default /dev/null)
#include "tools/fixture/fileserverprocess.h"
#include "core/tarnwickdoc.h"
#include "core/transactionengine.h"
#include "tests/support/testservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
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
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr qint64 kDefaultSize = qint64(1) << 30;
constexpr qint64 kBlock = qint64(1) << 20;
const QByteArray kSelector = "/big";

struct Measurement {
    qint64 bytes = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    // curl's own time_total: its wall time without process start and exit.
    double ownSeconds = 0;
    bool ok = false;
};

double seconds(const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

double cpuOf(const rusage &u) { return seconds(u.ru_utime) + seconds(u.ru_stime); }

double cpuNow(int who)
{
    rusage u{};
    getrusage(who, &u);
    return cpuOf(u);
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

// Reads the file once so both clients start from the page cache.
void warmPageCache(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    std::vector<char> buffer(static_cast<size_t>(kBlock));
    while (file.read(buffer.data(), qint64(buffer.size())) > 0) {
    }
}


// Writes what the base document hands on to the sink, as a download does.
class SinkDoc : public CTarnwickDoc {
public:
    SinkDoc(Services &services, const CBookmark &item, QEventLoop &loop, int sink)
        : CTarnwickDoc(services), m_loop(loop), m_sink(sink)
    {
        m_item = item;
    }
    bool start() { return OpenItem(m_item) && transactionId() != 0; }
    bool receive(QByteArrayView chunk) override
    {
        ++chunks;
        return CTarnwickDoc::receive(chunk);
    }
    // As the file-transfer document and the dump do: chunks are written
    // from the receive buffer, not gathered first.
    bool TakesChunks() const override { return true; }
    void ProcessChunk(QByteArrayView chunk) override { writeOut(chunk.data(), chunk.size()); }
    void ProcessData() override
    {
        writeOut(m_reply.constData(), m_reply.size());
        m_reply.clear();
    }
    void writeOut(const char *data, qsizetype size)
    {
        for (qsizetype left = size; left > 0;) {
            const ssize_t n = ::write(m_sink, data, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                writeFailed = true;
                break;
            }
            data += n;
            left -= n;
            counted += n;
        }
    }
    void finish() override
    {
        CTarnwickDoc::finish();
        succeeded = true;
        m_loop.quit();
    }
    void connectionFailure() override { m_loop.quit(); }
    void cancelled() override { m_loop.quit(); }

    qint64 counted = 0;
    qint64 chunks = 0;
    bool succeeded = false;
    bool writeFailed = false;

private:
    QEventLoop &m_loop;
    int m_sink;
};

// The sink opened afresh for each download, as curl -o opens its file.
int openSink(const std::string &path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

Measurement downloadWithEngine(quint16 port, qint64 expected, const std::string &sinkPath, qint64 *chunks)
{
    TestServices services;
    QEventLoop loop;
    Measurement m;
    const double cpuBefore = cpuNow(RUSAGE_SELF);
    QElapsedTimer wall;
    wall.start();
    const int sink = openSink(sinkPath);
    if (sink < 0) {
        std::fprintf(stderr, "bench_download: cannot open %s: %s\n", sinkPath.c_str(), std::strerror(errno));
        return m;
    }
    SinkDoc doc(services, CBookmark('9', "big", kSelector, "127.0.0.1", port), loop, sink);
    if (doc.start())
        loop.exec();
    const bool closed = ::close(sink) == 0;
    m.wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    m.cpuSeconds = cpuNow(RUSAGE_SELF) - cpuBefore;
    m.bytes = doc.counted;
    m.ok = doc.succeeded && !doc.writeFailed && closed && doc.counted == expected;
    if (chunks)
        *chunks = doc.chunks;
    for (const RecordedPrompt &p : services.prompts)
        std::fprintf(stderr, "bench_download: engine reported: %s\n", qPrintable(p.text));
    return m;
}

Measurement downloadWithCurl(quint16 port, qint64 expected, const std::string &sinkPath)
{
    const std::string url = "gopher://127.0.0.1:" + std::to_string(port) + "/9" + kSelector.toStdString();
    // -w prints the byte count curl saw, so a short transfer shows, and its
    // own transfer time, to tell process start-up apart from the transfer.
    std::vector<char *> argv = {const_cast<char *>("curl"), const_cast<char *>("-s"), const_cast<char *>("-o"),
                                const_cast<char *>(sinkPath.c_str()), const_cast<char *>("-w"),
                                const_cast<char *>("%{size_download} %{time_total}"), const_cast<char *>(url.c_str()), nullptr};
    int out[2];
    Measurement m;
    if (pipe2(out, O_CLOEXEC) != 0)
        return m;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    QElapsedTimer wall;
    wall.start();
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "curl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        std::fprintf(stderr, "bench_download: cannot run curl: %s\n", std::strerror(rc));
        return m;
    }
    std::string printed;
    char buffer[64];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, size_t(n));
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 gives this child's own usage, untouched by any other child.
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    m.wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    m.cpuSeconds = cpuOf(usage);
    char *rest = nullptr;
    m.bytes = std::strtoll(printed.c_str(), &rest, 10);
    m.ownSeconds = std::strtod(rest, nullptr);
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && m.bytes == expected;
    return m;
}

// The floor: what a client that does nothing but read and write costs.
Measurement downloadRaw(quint16 port, qint64 expected, const std::string &sinkPath)
{
    Measurement m;
    const double cpuBefore = cpuNow(RUSAGE_SELF);
    QElapsedTimer wall;
    wall.start();
    const int sink = openSink(sinkPath);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sink < 0 || fd < 0) {
        if (sink >= 0)
            ::close(sink);
        if (fd >= 0)
            ::close(fd);
        return m;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::string request = kSelector.toStdString() + "\r\n";
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0
              && ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size());
    std::vector<char> buffer(static_cast<size_t>(kBlock));
    while (ok) {
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (const char *data = buffer.data(), *end = data + n; data < end;) {
            const ssize_t w = ::write(sink, data, size_t(end - data));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            data += w;
        }
        m.bytes += n;
    }
    ::close(fd);
    ok = ::close(sink) == 0 && ok;
    m.wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    m.cpuSeconds = cpuNow(RUSAGE_SELF) - cpuBefore;
    m.ok = ok && m.bytes == expected;
    return m;
}

void print(const char *indent, const char *label, const Measurement &m)
{
    const double mbPerSecond = m.wallSeconds > 0 ? double(m.bytes) / 1e6 / m.wallSeconds : 0;
    std::printf("%s%-9s %lld bytes in %.3f s wall, %.3f s CPU (%.0f MB/s)", indent, label,
                static_cast<long long>(m.bytes), m.wallSeconds, m.cpuSeconds, mbPerSecond);
    if (m.ownSeconds > 0)
        std::printf(", %.3f s by its own clock", m.ownSeconds);
    std::printf("%s\n", m.ok ? "" : "  FAILED");
}

bool readSize(const char *text, qint64 *value)
{
    char *end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || !end || *end != '\0' || v <= 0)
        return false;
    *value = v;
    return true;
}

int usage()
{
    std::fputs("Usage: bench_download [--size BYTES] [--rounds N] [--sink PATH]\n", stderr);
    return 2;
}

struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

Spread spreadOf(std::vector<double> values)
{
    Spread s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.low = values.front();
    s.high = values.back();
    return s;
}

void printSpread(const char *label, const char *what, const Spread &s)
{
    std::printf("%-10s %s %7.3f s [%.3f-%.3f]\n", label, what, s.median, s.low, s.high);
}

std::vector<double> ratios(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        r.push_back(b[i] > 0 ? a[i] / b[i] : 0);
    return r;
}

void printRatioCell(const Spread &s) { std::printf("  %5.2fx [%.2f-%.2f]", s.median, s.low, s.high); }

} // namespace

int main(int argc, char **argv)
{
    qint64 size = kDefaultSize;
    qint64 rounds = 5;
    std::string sinkPath = "/dev/null";
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--size" && i + 1 < argc) {
            if (!readSize(argv[++i], &size))
                return usage();
        } else if (option == "--rounds" && i + 1 < argc) {
            if (!readSize(argv[++i], &rounds) || rounds > 100)
                return usage();
        } else if (option == "--sink" && i + 1 < argc) {
            sinkPath = argv[++i];
        } else {
            return usage();
        }
    }

    QCoreApplication app(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);

    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fputs("bench_download: no temporary directory\n", stderr);
        return 1;
    }
    const QString file = scratch.filePath(QStringLiteral("big.bin"));
    if (!writePatternFile(file, size)) {
        std::fputs("bench_download: cannot write the file to serve\n", stderr);
        return 1;
    }
    warmPageCache(file);

    fixture::FileServerProcess server;
    const QString fixture = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tarnwick-fixture"));
    if (!server.start(fixture, file)) {
        std::fprintf(stderr, "bench_download: cannot start %s\n", qPrintable(fixture));
        return 1;
    }

    // Untimed, so neither side pays for first-touch costs (pages of the
    // buffers, the server's threads, curl's libraries).
    downloadWithCurl(server.port(), size, sinkPath);
    downloadWithEngine(server.port(), size, sinkPath, nullptr);
    downloadRaw(server.port(), size, sinkPath);

    std::vector<double> oursWall, oursCpu, curlWall, curlCpu, rawWall, rawCpu;
    bool allOk = true;
    qint64 chunks = 0;
    for (qint64 round = 0; round < rounds; ++round) {
        // Alternating, so a slow moment of the machine falls on both sides.
        const Measurement ours = downloadWithEngine(server.port(), size, sinkPath, &chunks);
        const Measurement theirs = downloadWithCurl(server.port(), size, sinkPath);
        const Measurement raw = downloadRaw(server.port(), size, sinkPath);
        allOk = allOk && ours.ok && theirs.ok && raw.ok;
        std::printf("round %lld\n", static_cast<long long>(round + 1));
        print("  ", "tarnwick:", ours);
        print("  ", "curl:", theirs);
        print("  ", "raw:", raw);
        rawWall.push_back(raw.wallSeconds);
        rawCpu.push_back(raw.cpuSeconds);
        oursWall.push_back(ours.wallSeconds);
        oursCpu.push_back(ours.cpuSeconds);
        curlWall.push_back(theirs.wallSeconds);
        curlCpu.push_back(theirs.cpuSeconds);
    }
    server.stop();

    std::printf("%lld rounds of %lld bytes to %s\n", static_cast<long long>(rounds), static_cast<long long>(size),
                sinkPath.c_str());
    const Spread ow = spreadOf(oursWall), oc = spreadOf(oursCpu), cw = spreadOf(curlWall), cc = spreadOf(curlCpu);
    const Spread rw = spreadOf(rawWall), rc = spreadOf(rawCpu);
    printSpread("tarnwick:", "wall", ow);
    printSpread("tarnwick:", "CPU ", oc);
    printSpread("curl:", "wall", cw);
    printSpread("curl:", "CPU ", cc);
    printSpread("raw:", "wall", rw);
    printSpread("raw:", "CPU ", rc);
    std::printf("tarnwick chunks: %lld (%.0f bytes each on average)\n", static_cast<long long>(chunks),
                chunks ? double(size) / double(chunks) : 0.0);
    // Per-round ratios, each against the comparator of the same round.
    const Spread wallToRaw = spreadOf(ratios(oursWall, rawWall)), cpuToRaw = spreadOf(ratios(oursCpu, rawCpu));
    const Spread wallToCurl = spreadOf(ratios(oursWall, curlWall)), cpuToCurl = spreadOf(ratios(oursCpu, curlCpu));
    const Spread curlToRaw = spreadOf(ratios(curlWall, rawWall));
    std::printf("ratios, median [min-max]:  tarnwick/raw wall  tarnwick/raw CPU   tarnwick/curl wall  "
                "tarnwick/curl CPU  curl/raw wall\n                          ");
    printRatioCell(wallToRaw);
    printRatioCell(cpuToRaw);
    printRatioCell(wallToCurl);
    printRatioCell(cpuToCurl);
    printRatioCell(curlToRaw);
    std::printf("\n");
    const char *verdict = !allOk ? "unknown, a download failed" : wallToRaw.median <= 1.05 ? "met" : "not met";
    std::printf("target (tarnwick wall <= 1.05 x the raw reader, median): %s\n", verdict);
    return allOk ? 0 : 1;
}
