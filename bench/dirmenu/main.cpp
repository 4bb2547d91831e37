// Huge menus, served by the fixture program (a child process) from a file
// and opened in a real directory window (offscreen), by `tarnwick --dump`, by
// curl (the comparator) and, when asked, by lynx. Every round of every kind
// is a fresh process, so each peak memory figure is that process's own
// high-water mark (VmHWM) and no round inherits another's heap. The window's
// round measures its empty window first, before it asks for the menu; the
// dump's memory per item is counted from the peak of a dump of a three-line
// menu. Each menu file is written before any round starts, a block at a
// time, by this parent process.
//
// Prints, for each size, the median of the rounds with their spread, then
// one table of the ratios to curl (each round's time over curl's in the
// same round) and the memory per item, against the targets: a dump of
// 1,000,000 items within 5 times curl and 60 bytes an item, a window of
// 1,000,000 items within 0.15 s, 4 times curl and 64 bytes an item, a dump
// of 100,000 items within 4 times curl. Also the older bounds: window growth
// up to 100,000 lines at most 80 MB, a window under 600 MB and a dump under
// 400 MB.
// A measurement, not a test: exits 0 whatever the figures, non-zero only
// when a fetch or the set-up failed.
//
//   bench_dirmenu [--lines N]... [--rounds R] [--lynx]
//     --lines   menu lines, repeatable (default 100000 and 1000000)
//     --rounds  rounds of each kind (default 5)
//     --lynx    time lynx -dump too; its 1,000,000-line rounds take minutes
#include "tools/fixture/fileserverprocess.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "settings/view/fontslots.h"
#include "tests/support/testservices.h"
#include "toolkit/itemicons.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int kSmallLines = 100000;
constexpr int kLargeLines = 1000000;
constexpr int kDefaultRounds = 5;
constexpr double kLynxRatioTarget = 5.0;
constexpr double kGrowthTargetMb = 80.0;
constexpr double kWindowBoundMb = 600.0;
constexpr double kDumpBoundMb = 400.0;

// This process's high-water mark of resident memory.
double vmHwmMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// A menu of every common item type, with titles of ordinary length, written
// a block at a time so that this process never holds it.
bool writeMenu(const QString &path, int lines)
{
    static const char kTypes[] = "0177019I";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    for (int i = 0; i < lines; ++i) {
        const QByteArray n = QByteArray::number(i + 1).rightJustified(7, '0');
        block += kTypes[i % (sizeof kTypes - 1)];
        block += "Entry " + n + " of the big menu\t/big/" + n + "\t127.0.0.1\t70\r\n";
        if (block.size() >= 64 * 1024 || i + 1 == lines) {
            if (file.write(block) != block.size())
                return false;
            block.clear();
        }
    }
    return file.write(".\r\n") == 3 && file.flush();
}

// Ends the wait when the menu is complete (told after the view, which was
// registered first).
class CompletionWatch : public DocumentObserver {
public:
    explicit CompletionWatch(QEventLoop &loop) : m_loop(loop) {}
    void documentChanged(CDocument *, const DocumentNotice &notice) override
    {
        if (notice.is<DirMenuComplete>())
            m_loop.quit();
    }

private:
    QEventLoop &m_loop;
};

// One window round, in the child: prints "seconds empty-MB peak-MB rows".
int windowRound(const QString &url, int expectedRows)
{
    const int port = url.section(QLatin1Char(':'), 2).section(QLatin1Char('/'), 0, 0).toInt();
    TestServices services;
    FontSlots fonts(services);
    ItemIcons icons;
    CGopherDir doc(services);
    CGopherDirView view(&doc, DirViewContext{&services, &fonts, &icons, nullptr});
    view.resize(640, 480);
    view.show();
    QCoreApplication::processEvents();
    view.list()->viewport()->repaint();
    const double emptyMb = vmHwmMb();

    QEventLoop loop;
    CompletionWatch watch(loop);
    doc.addObserver(&watch);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    if (!doc.OpenItem(CBookmark('1', "Big menu", "/", "127.0.0.1", quint16(port))))
        return 1;
    loop.exec();
    // The last row laid out and painted, as a user jumping to the end sees it.
    view.list()->scrollToBottom();
    view.list()->viewport()->repaint();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    doc.removeObserver(&watch);

    const QModelIndex last = view.list()->model()->index(expectedRows - 1, 0);
    const bool lastShown = view.rowCount() == expectedRows
                           && view.list()->viewport()->rect().intersects(view.list()->visualRect(last));
    if (!view.isComplete() || !lastShown) {
        std::fprintf(stderr, "the window shows %d of %d rows%s\n", view.rowCount(), expectedRows,
                     view.isComplete() ? "" : ", menu not complete");
        return 1;
    }
    std::printf("%.6f %.1f %.1f %d\n", seconds, emptyMb, vmHwmMb(), view.rowCount());
    return 0;
}

struct Run {
    double seconds = -1;
    double peakMb = -1;   // the child's ru_maxrss, its VmHWM at exit
    std::string out;      // its standard output, when asked for
};

// Runs a program to its end; its output is kept or thrown away. A run that
// ends with another status than expectedExit failed.
Run runProgram(const QString &program, const QStringList &args, bool keepOutput,
               const QByteArray &configDir = {}, int expectedExit = 0)
{
    Run run;
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> argBytes{path};
    for (const QString &a : args)
        argBytes.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envBytes;
    for (char **e = environ; *e; ++e)
        envBytes.emplace_back(*e);
    if (!configDir.isEmpty())
        envBytes.push_back("TWK_CONFIG=" + configDir);
    std::vector<char *> envp;
    for (QByteArray &e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (keepOutput && pipe2(out, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, path.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (out[1] >= 0)
        ::close(out[1]);
    if (rc != 0) {
        if (out[0] >= 0)
            ::close(out[0]);
        return run;
    }
    if (out[0] >= 0) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            run.out.append(buffer, size_t(n));
        ::close(out[0]);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != expectedExit)
        return run;
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    run.peakMb = double(usage.ru_maxrss) / 1024.0;
    return run;
}

struct Figures {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    bool ok() const { return !values.empty(); }
    double median() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double low() const { return *std::min_element(values.begin(), values.end()); }
    double high() const { return *std::max_element(values.begin(), values.end()); }
};

void printSeconds(const char *what, const Figures &f)
{
    if (!f.ok()) {
        std::printf("%s: failed\n", what);
        return;
    }
    std::printf("%s: %.3f s [%.3f-%.3f]", what, f.median(), f.low(), f.high());
}

void printMb(const char *what, const Figures &f)
{
    std::printf(", %s %.1f MB [%.1f-%.1f]", what, f.median(), f.low(), f.high());
}

// What one menu size gave, all rounds.
struct SizeResult {
    int lines = 0;
    Figures windowSeconds, emptyMb, windowPeakMb, growthMb, dumpSeconds, dumpPeakMb, curlSeconds, lynxSeconds;
    // Each round's time over curl's in the same round.
    Figures windowRatio, dumpRatio;
};

// Bytes an item, median [min-max], from MB figures over a count of items.
void printPerItem(const Figures &mb, double floorMb, int items)
{
    const auto perItem = [&](double v) { return (v - floorMb) * 1048576.0 / items; };
    std::printf("%6.1f B/item [%.1f-%.1f]", perItem(mb.median()), perItem(mb.low()), perItem(mb.high()));
}

const char *verdict(bool holds) { return holds ? "holds" : "MISSED"; }

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--window-round"))
        return windowRound(args.at(2), args.at(3).toInt());

    std::vector<int> sizes;
    int rounds = kDefaultRounds;
    bool lynx = false;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--lines") && i + 1 < args.size()) {
            sizes.push_back(args.at(++i).toInt());
        } else if (args.at(i) == QLatin1String("--rounds") && i + 1 < args.size()) {
            rounds = args.at(++i).toInt();
        } else if (args.at(i) == QLatin1String("--lynx")) {
            lynx = true;
        } else if (args.at(i) == QLatin1String("--no-lynx")) {
            lynx = false;   // the old default's way out, still taken
        } else {
            std::fprintf(stderr, "usage: bench_dirmenu [--lines N]... [--rounds R] [--lynx]\n");
            return 2;
        }
    }
    if (sizes.empty())
        sizes = {kSmallLines, kLargeLines};
    if (rounds <= 0 || std::any_of(sizes.begin(), sizes.end(), [](int n) { return n <= 0; })) {
        std::fprintf(stderr, "--lines and --rounds need positive counts\n");
        return 2;
    }

    QTemporaryDir dir;
    const QString binDir = QCoreApplication::applicationDirPath();
    const QByteArray configDir = QFile::encodeName(dir.path());
    bool failed = false;

    // The floor the dump's memory per item is counted from.
    Figures floorMb;
    {
        const QString tinyFile = dir.filePath(QStringLiteral("tiny"));
        fixture::FileServerProcess server;
        if (!dir.isValid() || !writeMenu(tinyFile, 3)
            || !server.start(binDir + QStringLiteral("/tarnwick-fixture"), tinyFile)) {
            std::fprintf(stderr, "cannot serve the three-line menu\n");
            return 1;
        }
        const QString url = QStringLiteral("gopher://127.0.0.1:%1/1/").arg(server.port());
        for (int r = 0; r < rounds; ++r) {
            const Run dump = runProgram(binDir + QStringLiteral("/tarnwick"), {QStringLiteral("--dump"), url}, false,
                                        configDir);
            if (dump.seconds >= 0)
                floorMb.add(dump.peakMb);
        }
        if (!floorMb.ok()) {
            std::fprintf(stderr, "the dump of a three-line menu failed\n");
            return 1;
        }
    }

    std::vector<SizeResult> results;
    for (const int lines : sizes) {
        SizeResult res;
        res.lines = lines;
        const QString menuFile = dir.filePath(QStringLiteral("menu"));
        if (!writeMenu(menuFile, lines)) {
            std::fprintf(stderr, "cannot write the menu file\n");
            return 1;
        }
        fixture::FileServerProcess server;
        if (!server.start(binDir + QStringLiteral("/tarnwick-fixture"), menuFile)) {
            std::fprintf(stderr, "cannot start the fixture server\n");
            return 1;
        }
        const QString url = QStringLiteral("gopher://127.0.0.1:%1/1/").arg(server.port());
        const int shownRows = int(qMin<qsizetype>(lines, CGopherDir::MaxItems));

        for (int r = 0; r < rounds; ++r) {
            const Run curl = runProgram(QStringLiteral("/usr/bin/curl"),
                                        {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), url},
                                        false);
            if (curl.seconds >= 0)
                res.curlSeconds.add(curl.seconds);
            const Run window = runProgram(QCoreApplication::applicationFilePath(),
                                          {QStringLiteral("--window-round"), url, QString::number(shownRows)}, true);
            double s = 0, empty = 0, peak = 0;
            int rows = 0;
            if (window.seconds < 0
                || std::sscanf(window.out.c_str(), "%lf %lf %lf %d", &s, &empty, &peak, &rows) != 4) {
                failed = true;
            } else {
                res.windowSeconds.add(s);
                res.emptyMb.add(empty);
                res.windowPeakMb.add(peak);
                res.growthMb.add(peak - empty);
                if (curl.seconds > 0)
                    res.windowRatio.add(s / curl.seconds);
            }
            // A menu longer than a directory keeps is cut, and the dump says so.
            const Run dump = runProgram(binDir + QStringLiteral("/tarnwick"), {QStringLiteral("--dump"), url}, false,
                                        configDir, lines > shownRows ? 1 : 0);
            if (dump.seconds < 0) {
                failed = true;
            } else {
                res.dumpSeconds.add(dump.seconds);
                res.dumpPeakMb.add(dump.peakMb);
                if (curl.seconds > 0)
                    res.dumpRatio.add(dump.seconds / curl.seconds);
            }
            if (lynx) {
                const Run l = runProgram(QStringLiteral("/usr/bin/lynx"), {QStringLiteral("-dump"), url}, false);
                if (l.seconds >= 0)
                    res.lynxSeconds.add(l.seconds);
            }
        }

        std::printf("menu: %d lines, %lld bytes, served from 127.0.0.1:%u; %d rounds, median [min-max]\n", lines,
                    static_cast<long long>(QFile(menuFile).size()), server.port(), rounds);
        printSeconds("  window (offscreen, until complete and the last row painted)", res.windowSeconds);
        if (res.windowSeconds.ok()) {
            printMb("empty window", res.emptyMb);
            printMb("peak", res.windowPeakMb);
            printMb("growth", res.growthMb);
        }
        std::printf("\n");
        printSeconds("  tarnwick --dump > /dev/null (whole process)", res.dumpSeconds);
        if (res.dumpSeconds.ok()) {
            printMb("peak", res.dumpPeakMb);
            std::printf(" (three-line menu %.1f MB)", floorMb.median());
        }
        std::printf("\n");
        printSeconds("  curl -s -o /dev/null", res.curlSeconds);
        std::printf("\n");
        if (lynx) {
            printSeconds("  lynx -dump > /dev/null", res.lynxSeconds);
            std::printf("\n");
        }
        if (!res.curlSeconds.ok() || (lynx && !res.lynxSeconds.ok()))
            failed = true;
        results.push_back(std::move(res));
    }

    // The table: each size's window and dump beside curl.
    std::printf("\n%-26s %-24s %-24s %-20s %-26s %s\n", "work", "tarnwick", "curl", "ratio to curl", "memory",
                "targets");
    for (const SizeResult &res : results) {
        for (const bool window : {false, true}) {
            const Figures &seconds = window ? res.windowSeconds : res.dumpSeconds;
            const Figures &ratio = window ? res.windowRatio : res.dumpRatio;
            if (!seconds.ok() || !res.curlSeconds.ok() || !ratio.ok())
                continue;
            const QString work = QStringLiteral("%1 items, %2").arg(res.lines).arg(window ? "window" : "--dump");
            std::printf("%-26s %.3f s [%.3f-%.3f]  %.3f s [%.3f-%.3f]  %5.1fx [%.1f-%.1f]  ",
                        qPrintable(work), seconds.median(), seconds.low(), seconds.high(), res.curlSeconds.median(),
                        res.curlSeconds.low(), res.curlSeconds.high(), ratio.median(), ratio.low(), ratio.high());
            if (window)
                printPerItem(res.growthMb, 0, res.lines);
            else
                printPerItem(res.dumpPeakMb, floorMb.median(), res.lines);
            const double perItem = window ? res.growthMb.median() * 1048576.0 / res.lines
                                          : (res.dumpPeakMb.median() - floorMb.median()) * 1048576.0 / res.lines;
            if (res.lines == kLargeLines && window) {
                std::printf("  <= 0.15 s %s, <= 4x %s, <= 64 B/item %s", verdict(seconds.median() <= 0.15),
                            verdict(ratio.median() <= 4.0), verdict(perItem <= 64.0));
            } else if (res.lines == kLargeLines) {
                std::printf("  <= 5x %s, <= 60 B/item %s", verdict(ratio.median() <= 5.0), verdict(perItem <= 60.0));
            } else if (res.lines == kSmallLines && !window) {
                std::printf("  <= 4x %s", verdict(ratio.median() <= 4.0));
            }
            std::printf("\n");
        }
    }
    for (const SizeResult &res : results) {
        if (res.windowSeconds.ok() && res.lynxSeconds.ok())
            std::printf("%d lines: target window time <= 1/%.0f of lynx: %s (ours is 1/%.1f)\n", res.lines,
                        kLynxRatioTarget, verdict(res.windowSeconds.median() * kLynxRatioTarget <= res.lynxSeconds.median()),
                        res.lynxSeconds.median() / res.windowSeconds.median());
        if (res.windowSeconds.ok()) {
            if (res.lines <= kSmallLines)
                std::printf("%d lines: target window growth <= %.0f MB (for up to %d lines): %s\n", res.lines,
                            kGrowthTargetMb, kSmallLines, verdict(res.growthMb.median() <= kGrowthTargetMb));
            std::printf("%d lines: bound window peak < %.0f MB: %s\n", res.lines, kWindowBoundMb,
                        verdict(res.windowPeakMb.high() < kWindowBoundMb));
        }
        if (res.dumpSeconds.ok())
            std::printf("%d lines: bound dump peak < %.0f MB: %s\n", res.lines, kDumpBoundMb,
                        verdict(res.dumpPeakMb.high() < kDumpBoundMb));
    }
    return failed ? 1 : 0;
}
