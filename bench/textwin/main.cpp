// A long text, opened in a real text window and fetched by curl and by lynx
// from the same fixture server (a child process, so its work is not counted
// as ours). Prints the medians of the rounds, our peak memory and the
// memory of an empty window, and whether our time is at most a fifth of
// lynx's. A measurement, not a test: exits 0 whatever the figures, non-zero
// only when a fetch or the set-up failed.
//
// Also prints whether the peak stays within half as much again as the
// text's bytes beyond the empty window.
//
//   bench_textwin [--lines N] [--rounds N]     (default 32000 lines, 5 rounds)
#include "tools/fixture/fileserverprocess.h"
#include "documents/model/gophertextdoc.h"
#include "documents/view/gophertextview.h"
#include "settings/view/fontslots.h"
#include "tests/support/testservices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kDefaultLines = 32000;
constexpr int kDefaultRounds = 5;
constexpr double kTimeRatioTarget = 5.0;

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Lines of ordinary prose length (about 110 bytes with the line end), a few
// of them with tabs, then the end line.
bool writeText(const QString &path, int lines)
{
    static const char kWords[] = "the quick brown fox jumps over the lazy dog while a gopher digs its tunnels "
                                 "under the old field near the river bank";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Written a block at a time: a text of millions of lines held here
    // would raise the peak memory the window is measured by.
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        const QByteArray n = QByteArray::number(i + 1).rightJustified(6, '0');
        text += "Line " + n + (i % 10 == 0 ? ":\t" : ": ");
        text += QByteArrayView(kWords).first(96);
        text += "\r\n";
        if (text.size() >= 1 << 20) {
            if (file.write(text) != text.size())
                return false;
            text.clear();
        }
    }
    text += ".\r\n";
    return file.write(text) == text.size();
}

// Notes when the first lines reached the window and ends the wait when the
// text is complete (told after the view, which was registered first).
class Watch : public DocumentObserver {
public:
    Watch(QEventLoop &loop, const QElapsedTimer &clock) : m_loop(loop), m_clock(clock) {}
    void documentChanged(CDocument *doc, const DocumentNotice &notice) override
    {
        if (m_firstLines < 0 && static_cast<CGopherTextDoc *>(doc)->lineCount() > 0)
            m_firstLines = m_clock.nsecsElapsed();
        if (notice.is<TextComplete>())
            m_loop.quit();
    }
    qint64 firstLines() const { return m_firstLines; }

private:
    QEventLoop &m_loop;
    const QElapsedTimer &m_clock;
    qint64 m_firstLines = -1;
};

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Round {
    double total = -1;        // from the request to the last line painted
    double fromFirst = -1;    // from the first lines in the window to the same end
    double cpu = -1;          // our processor time over the same span as total
};

// One window: open, wait for the end, jump to the last line and paint it.
Round openWindow(quint16 port, int lines)
{
    TestServices services;
    FontSlots fonts(services);
    CGopherTextDoc doc(services);
    CGopherTextView view(&doc, TextViewContext{&services, &fonts, nullptr});
    view.resize(640, 480);
    view.show();
    QCoreApplication::processEvents();

    QEventLoop loop;
    QElapsedTimer clock;
    Watch watch(loop, clock);
    doc.addObserver(&watch);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    const double cpuBefore = cpuSeconds();
    clock.start();
    if (!doc.OpenItem(CBookmark('0', "Long text", "/", "127.0.0.1", port)))
        return {};
    loop.exec();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &end);
    view.viewport()->repaint();
    QCoreApplication::processEvents();
    const qint64 done = clock.nsecsElapsed();
    const double cpu = cpuSeconds() - cpuBefore;
    doc.removeObserver(&watch);

    const bool lastInView = view.topLine() + view.visibleLines() >= doc.lineCount();
    if (!doc.isComplete() || doc.lineCount() != lines || !lastInView) {
        std::fprintf(stderr, "the window has %d of %d lines%s%s\n", doc.lineCount(), lines,
                     doc.isComplete() ? "" : ", text not complete", lastInView ? "" : ", last line not in view");
        return {};
    }
    return {double(done) / 1e9, double(done - watch.firstLines()) / 1e9, cpu};
}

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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

QString spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? QString() : QStringLiteral("%1 … %2").arg(values.front(), 0, 'f', 3).arg(values.back(), 0, 'f', 3);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    int lines = kDefaultLines;
    int rounds = kDefaultRounds;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--lines") && i + 1 < args.size()) {
            lines = args.at(++i).toInt();
        } else if (args.at(i) == QLatin1String("--rounds") && i + 1 < args.size()) {
            rounds = args.at(++i).toInt();
        } else {
            std::fprintf(stderr, "usage: bench_textwin [--lines N] [--rounds N]\n");
            return 2;
        }
    }
    if (lines <= 0 || lines > CQTextDoc::maxLines() || rounds <= 0) {
        std::fprintf(stderr, "--lines needs a count up to %lld, --rounds a positive count\n",
                     qlonglong(CQTextDoc::maxLines()));
        return 2;
    }

    QTemporaryDir dir;
    const QString textFile = dir.filePath(QStringLiteral("text"));
    if (!dir.isValid() || !writeText(textFile, lines)) {
        std::fprintf(stderr, "cannot write the text file\n");
        return 1;
    }
    fixture::FileServerProcess server;
    const QString fixture = QCoreApplication::applicationDirPath() + QStringLiteral("/tarnwick-fixture");
    if (!server.start(fixture, textFile)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(fixture));
        return 1;
    }
    const QString url = QStringLiteral("gopher://127.0.0.1:%1/0/").arg(server.port());

    // The memory of an empty window, before any text.
    double emptyMb = 0;
    {
        TestServices services;
        FontSlots fonts(services);
        CGopherTextDoc doc(services);
        CGopherTextView view(&doc, TextViewContext{&services, &fonts, nullptr});
        view.resize(640, 480);
        view.show();
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        emptyMb = peakRssMb();
    }

    std::vector<double> ours, oursFromFirst, oursCpu, curl, lynx;
    for (int r = 0; r < rounds; ++r) {
        const Round round = openWindow(server.port(), lines);
        if (round.total < 0)
            return 1;
        ours.push_back(round.total);
        oursFromFirst.push_back(round.fromFirst);
        oursCpu.push_back(round.cpu);
    }
    const double peakMb = peakRssMb();
    for (int r = 0; r < rounds; ++r) {
        const double c = timeProgram(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"),
                                                             QStringLiteral("/dev/null"), url});
        const double l = timeProgram(QStringLiteral("lynx"), {QStringLiteral("-dump"), url});
        if (c >= 0)
            curl.push_back(c);
        if (l >= 0)
            lynx.push_back(l);
    }

    const double oursSeconds = median(ours);
    const double lynxSeconds = median(lynx);
    std::printf("text: %d lines, %lld bytes, served from 127.0.0.1:%u; medians of %d rounds (spread)\n", lines,
                static_cast<long long>(QFile(textFile).size()), server.port(), rounds);
    std::printf("ours (text window, until complete and the last line painted): %.3f s (%s)\n", oursSeconds,
                qPrintable(spread(ours)));
    std::printf("ours from the first lines in the window to the same point: %.3f s (%s)\n", median(oursFromFirst),
                qPrintable(spread(oursFromFirst)));
    std::printf("ours, processor time over the same span: %.3f s (%s)\n", median(oursCpu),
                qPrintable(spread(oursCpu)));
    if (!curl.empty())
        std::printf("curl -s -o /dev/null %s: %.3f s (%s)\n", qPrintable(url), median(curl), qPrintable(spread(curl)));
    else
        std::printf("curl: failed\n");
    if (!lynx.empty())
        std::printf("lynx -dump %s > /dev/null: %.3f s (%s)\n", qPrintable(url), lynxSeconds, qPrintable(spread(lynx)));
    else
        std::printf("lynx: failed\n");
    std::printf("memory: empty window %.1f MB, peak %.1f MB, difference %.1f MB\n", emptyMb, peakMb, peakMb - emptyMb);
    // A long text costs at most half as much again as its bytes.
    const double textMb = double(QFile(textFile).size()) / (1024.0 * 1024.0);
    std::printf("memory bound 1.5 x text (%.1f MB) + empty window = %.1f MB: %s\n", textMb,
                1.5 * textMb + emptyMb, peakMb <= 1.5 * textMb + emptyMb ? "holds" : "MISSED");
    if (lynxSeconds > 0)
        std::printf("target time <= 1/%.0f of lynx (%.3f s): %s (ours is 1/%.1f)\n", kTimeRatioTarget,
                    lynxSeconds / kTimeRatioTarget, oursSeconds * kTimeRatioTarget <= lynxSeconds ? "holds" : "MISSED",
                    lynxSeconds / oursSeconds);
    return (curl.empty() || lynx.empty()) ? 1 : 0;
}
