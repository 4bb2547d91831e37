// One huge menu, served by the fixture program (a child process) from a file
// and opened in a real directory window (offscreen), by `tarnwick --dump`, by
// curl and by lynx. Every round of every kind is a fresh process, so each
// peak memory figure is that process's own high-water mark (VmHWM) and no
// round inherits another's heap. The window's round measures its empty
// window first, before it asks for the menu; the menu file is written
// before any round starts, a block at a time, by this parent process.
//
// Prints the median of the rounds with their spread, and whether the
// targets hold: our window at most a fifth of lynx's time and, up to
// 100,000 lines, at most 80 MB above its empty window; a window under 600 MB and a dump under 400 MB
// (the bounds that hold for the largest directory we keep).
// A measurement, not a test: exits 0 whatever the figures, non-zero only
// when a fetch or the set-up failed.
//
//   bench_dirmenu [--lines N] [--rounds R] [--no-lynx]
//     --lines   menu lines (default 100000)
//     --rounds  rounds of each kind (default 5)
//     --no-lynx skip lynx, whose 1,000,000-line rounds take minutes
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

constexpr int kDefaultLines = 100000;
constexpr int kDefaultRounds = 5;
constexpr double kTimeRatioTarget = 5.0;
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

    int lines = kDefaultLines;
    int rounds = kDefaultRounds;
    bool lynx = true;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--lines") && i + 1 < args.size()) {
            lines = args.at(++i).toInt();
        } else if (args.at(i) == QLatin1String("--rounds") && i + 1 < args.size()) {
            rounds = args.at(++i).toInt();
        } else if (args.at(i) == QLatin1String("--no-lynx")) {
            lynx = false;
        } else {
            std::fprintf(stderr, "usage: bench_dirmenu [--lines N] [--rounds R] [--no-lynx]\n");
            return 2;
        }
    }
    if (lines <= 0 || rounds <= 0) {
        std::fprintf(stderr, "--lines and --rounds need positive counts\n");
        return 2;
    }

    QTemporaryDir dir;
    const QString menuFile = dir.filePath(QStringLiteral("menu"));
    if (!dir.isValid() || !writeMenu(menuFile, lines)) {
        std::fprintf(stderr, "cannot write the menu file\n");
        return 1;
    }
    const QString binDir = QCoreApplication::applicationDirPath();
    fixture::FileServerProcess server;
    if (!server.start(binDir + QStringLiteral("/tarnwick-fixture"), menuFile)) {
        std::fprintf(stderr, "cannot start the fixture server\n");
        return 1;
    }
    const QString url = QStringLiteral("gopher://127.0.0.1:%1/1/").arg(server.port());
    const int shownRows = int(qMin<qsizetype>(lines, CGopherDir::MaxItems));
    const QByteArray configDir = QFile::encodeName(dir.path());

    Figures windowSeconds, emptyMb, windowPeakMb, growthMb, dumpSeconds, dumpPeakMb, curlSeconds, lynxSeconds;
    bool failed = false;
    for (int r = 0; r < rounds; ++r) {
        const Run window = runProgram(QCoreApplication::applicationFilePath(),
                                      {QStringLiteral("--window-round"), url, QString::number(shownRows)}, true);
        double s = 0, empty = 0, peak = 0;
        int rows = 0;
        if (window.seconds < 0 || std::sscanf(window.out.c_str(), "%lf %lf %lf %d", &s, &empty, &peak, &rows) != 4) {
            failed = true;
        } else {
            windowSeconds.add(s);
            emptyMb.add(empty);
            windowPeakMb.add(peak);
            growthMb.add(peak - empty);
        }
        // A menu longer than a directory keeps is cut, and the dump says so.
        const Run dump = runProgram(binDir + QStringLiteral("/tarnwick"), {QStringLiteral("--dump"), url}, false,
                                    configDir, lines > shownRows ? 1 : 0);
        if (dump.seconds < 0) {
            failed = true;
        } else {
            dumpSeconds.add(dump.seconds);
            dumpPeakMb.add(dump.peakMb);
        }
        const Run curl = runProgram(QStringLiteral("/usr/bin/curl"),
                                    {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), url},
                                    false);
        if (curl.seconds >= 0)
            curlSeconds.add(curl.seconds);
        if (lynx) {
            const Run l = runProgram(QStringLiteral("/usr/bin/lynx"), {QStringLiteral("-dump"), url}, false);
            if (l.seconds >= 0)
                lynxSeconds.add(l.seconds);
        }
    }

    std::printf("menu: %d lines, %lld bytes, served from 127.0.0.1:%u; %d rounds, median [min-max]\n", lines,
                static_cast<long long>(QFile(menuFile).size()), server.port(), rounds);
    printSeconds("window (offscreen, until complete and the last row painted)", windowSeconds);
    if (windowSeconds.ok()) {
        printMb("empty window", emptyMb);
        printMb("peak", windowPeakMb);
        printMb("growth", growthMb);
    }
    std::printf("\n");
    printSeconds("tarnwick --dump > /dev/null (whole process)", dumpSeconds);
    if (dumpSeconds.ok())
        printMb("peak", dumpPeakMb);
    std::printf("\n");
    printSeconds("curl -s -o /dev/null", curlSeconds);
    std::printf("\n");
    if (lynx) {
        printSeconds("lynx -dump > /dev/null", lynxSeconds);
        std::printf("\n");
    }
    if (windowSeconds.ok() && lynxSeconds.ok())
        std::printf("target window time <= 1/%.0f of lynx: %s (ours is 1/%.1f)\n", kTimeRatioTarget,
                    verdict(windowSeconds.median() * kTimeRatioTarget <= lynxSeconds.median()),
                    lynxSeconds.median() / windowSeconds.median());
    if (windowSeconds.ok()) {
        if (lines <= kDefaultLines)
            std::printf("target window growth <= %.0f MB (for up to %d lines): %s\n", kGrowthTargetMb, kDefaultLines,
                        verdict(growthMb.median() <= kGrowthTargetMb));
        std::printf("bound window peak < %.0f MB: %s\n", kWindowBoundMb, verdict(windowPeakMb.high() < kWindowBoundMb));
    }
    if (dumpSeconds.ok())
        std::printf("bound dump peak < %.0f MB: %s\n", kDumpBoundMb, verdict(dumpPeakMb.high() < kDumpBoundMb));
    return (failed || !curlSeconds.ok() || (lynx && !lynxSeconds.ok())) ? 1 : 0;
}
