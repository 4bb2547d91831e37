// One huge menu, opened in a real directory window and fetched by curl and
// by lynx from the same fixture server. Prints the three times, our peak
// memory and the memory of an empty window, and whether our time is at most
// a fifth of lynx's and our memory at most 80 MB above the empty window's.
// A measurement, not a test: exits 0 whatever the figures, non-zero only
// when a fetch or the set-up failed.
//
//   bench_dirmenu [--lines N]     (default 100000)
#include "tools/fixture/fileserverprocess.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "settings/view/fontslots.h"
#include "tests/support/testservices.h"
#include "toolkit/itemicons.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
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
constexpr double kTimeRatioTarget = 5.0;
constexpr double kMemoryTargetMb = 80.0;

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A menu of every common item type, with titles of ordinary length.
bool writeMenu(const QString &path, int lines)
{
    static const char kTypes[] = "0177019I";
    QByteArray menu;
    menu.reserve(qsizetype(lines) * 64);
    for (int i = 0; i < lines; ++i) {
        const QByteArray n = QByteArray::number(i + 1).rightJustified(6, '0');
        const char type = kTypes[i % (sizeof kTypes - 1)];
        menu += type;
        menu += "Entry " + n + " of the big menu\t/big/" + n + "\t127.0.0.1\t70\r\n";
    }
    menu += ".\r\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(menu) == menu.size();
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

// Seconds of one run of a program, its output thrown away; negative when
// it failed.
double timeProgram(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    int lines = kDefaultLines;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--lines") && i + 1 < args.size()) {
            lines = args.at(++i).toInt();
        } else {
            std::fprintf(stderr, "usage: bench_dirmenu [--lines N]\n");
            return 2;
        }
    }
    if (lines <= 0) {
        std::fprintf(stderr, "--lines needs a positive count\n");
        return 2;
    }

    QTemporaryDir dir;
    const QString menuFile = dir.filePath(QStringLiteral("menu"));
    if (!dir.isValid() || !writeMenu(menuFile, lines)) {
        std::fprintf(stderr, "cannot write the menu file\n");
        return 1;
    }
    fixture::FileServerProcess server;
    const QString fixture = QCoreApplication::applicationDirPath() + QStringLiteral("/tarnwick-fixture");
    if (!server.start(fixture, menuFile)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(fixture));
        return 1;
    }
    const QString url = QStringLiteral("gopher://127.0.0.1:%1/1/").arg(server.port());

    // --- Our window -------------------------------------------------------
    TestServices services;
    FontSlots fonts(services);
    ItemIcons icons;
    CGopherDir doc(services);
    CGopherDirView view(&doc, DirViewContext{&services, &fonts, &icons, nullptr});
    view.resize(640, 480);
    view.show();
    QCoreApplication::processEvents();
    view.list()->viewport()->repaint();
    const double emptyMb = peakRssMb();

    QEventLoop loop;
    CompletionWatch watch(loop);
    doc.addObserver(&watch);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    if (!doc.OpenItem(CBookmark('1', "Big menu", "/", "127.0.0.1", server.port()))) {
        std::fprintf(stderr, "the directory did not start\n");
        return 1;
    }
    loop.exec();
    // The last row laid out and painted, as a user jumping to the end sees it.
    view.list()->scrollToBottom();
    view.list()->viewport()->repaint();
    const double oursSeconds = double(timer.nsecsElapsed()) / 1e9;
    const double peakMb = peakRssMb();
    doc.removeObserver(&watch);

    const QModelIndex last = view.list()->model()->index(lines - 1, 0);
    const bool lastShown = view.rowCount() == lines && view.list()->viewport()->rect().intersects(
                                                              view.list()->visualRect(last));
    if (!view.isComplete() || !lastShown) {
        std::fprintf(stderr, "the window shows %d of %d rows%s\n", view.rowCount(), lines,
                     view.isComplete() ? "" : ", menu not complete");
        return 1;
    }

    // --- The others ---------------------------------------------------------
    const double curlSeconds = timeProgram(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"),
                                                                    QStringLiteral("/dev/null"), url});
    const double lynxSeconds = timeProgram(QStringLiteral("lynx"), {QStringLiteral("-dump"), url});

    std::printf("menu: %d lines, %lld bytes, served from 127.0.0.1:%u\n", lines,
                static_cast<long long>(QFile(menuFile).size()), server.port());
    std::printf("ours (directory window, until the last row is shown and the menu complete): %.3f s\n",
                oursSeconds);
    if (curlSeconds >= 0)
        std::printf("curl -s -o /dev/null %s: %.3f s\n", qPrintable(url), curlSeconds);
    else
        std::printf("curl: failed\n");
    if (lynxSeconds >= 0)
        std::printf("lynx -dump %s > /dev/null: %.3f s\n", qPrintable(url), lynxSeconds);
    else
        std::printf("lynx: failed\n");
    std::printf("memory: empty window %.1f MB, peak %.1f MB, difference %.1f MB\n", emptyMb, peakMb,
                peakMb - emptyMb);
    if (lynxSeconds > 0)
        std::printf("target time <= 1/%.0f of lynx (%.3f s): %s (ours is 1/%.1f)\n", kTimeRatioTarget,
                    lynxSeconds / kTimeRatioTarget, oursSeconds * kTimeRatioTarget <= lynxSeconds ? "holds" : "MISSED",
                    lynxSeconds / oursSeconds);
    std::printf("target memory <= %.0f MB over the empty window: %s\n", kMemoryTargetMb,
                peakMb - emptyMb <= kMemoryTargetMb ? "holds" : "MISSED");
    return (curlSeconds < 0 || lynxSeconds < 0) ? 1 : 0;
}
