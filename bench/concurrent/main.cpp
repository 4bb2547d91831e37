// Many transfers at once in the real program (offscreen): directories, texts
// and downloads, a third of each, all from one fixture server (a child
// process) that answers each selector with its own file. The windows are
// opened one per pass of the event loop, as fast as it runs; the server
// holds every reply for a while after it accepts, so that all of them are
// running at once when the replies flow. A precise 5 ms timer measures how
// long the loop ever went without running it. At the end every window is checked byte for byte
// against the file it asked for.
//
// Prints the longest stall, how many ticks came more than 50 ms late, the
// time and throughput, and whether the target holds (no stall of 50 ms or
// more). A measurement, not a test: exits 0 whatever the stall, non-zero
// only when a transfer failed, was not byte-exact, or the set-up failed.
//
//   bench_concurrent [--transfers N] [--dir-lines N] [--text-lines N] [--file-bytes N] [--hold MS]
//     --transfers   windows at once (default 200)
//     --hold        how long the server holds each reply (default 5000 ms)
//     --dir-lines   menu lines of each directory (default 4000)
//     --text-lines  lines of each text (default 20000)
//     --file-bytes  bytes of each download (default 2 MiB)
#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/bookmark.h"
#include "core/transactionengine.h"
#include "directory/model/gopherdir.h"
#include "documents/model/gophertextdoc.h"
#include "documents/model/gopherxferdoc.h"
#include "toolkit/childframe.h"
#include "tools/fixture/fileserverprocess.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

enum class Kind { Directory, Text, Download };

struct Transfer {
    Kind kind;
    QByteArray selector;
    QByteArray expected;   // what the window must hold, in its own form
    CTarnwickDoc *doc = nullptr;
    QPointer<ChildFrameBase> frame;
};

const char *kindName(Kind k)
{
    return k == Kind::Directory ? "directory" : k == Kind::Text ? "text" : "download";
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray menuLine(int transfer, int i)
{
    return "0Entry " + QByteArray::number(transfer) + "." + QByteArray::number(i) + "\t/t"
           + QByteArray::number(transfer) + "/" + QByteArray::number(i) + "\t127.0.0.1\t70";
}

QByteArray textLine(int transfer, int i)
{
    return "Line " + QByteArray::number(i) + " of text " + QByteArray::number(transfer)
           + ": words enough to make a line of an ordinary length";
}

// The window's contents in the form `expected` was made in.
QByteArray shown(const Transfer &t)
{
    QByteArray out;
    if (auto *dir = dynamic_cast<CGopherDir *>(t.doc)) {
        for (qsizetype i = 0; i < dir->itemCount(); ++i) {
            const CBookmark item = *dir->itemAt(i);
            QByteArray selector = item.request();
            selector.chop(2);   // its CR LF
            out += QByteArray(1, item.type()) + item.title() + '\t' + selector + '\t' + item.host() + '\t'
                   + QByteArray::number(item.port()) + '\n';
        }
    } else if (auto *text = dynamic_cast<CGopherTextDoc *>(t.doc)) {
        for (int i = 0; i < text->lineCount(); ++i)
            out += text->line(i) + '\n';
    } else if (auto *xfer = dynamic_cast<CGopherXferDoc *>(t.doc)) {
        QFile file(xfer->path());
        if (file.open(QIODevice::ReadOnly))
            out = file.readAll();
    }
    return out;
}

bool isDone(const Transfer &t)
{
    if (!t.frame)
        return true;   // closed: counted as a failure below
    if (t.doc->isBusy())
        return false;
    if (auto *dir = dynamic_cast<CGopherDir *>(t.doc))
        return dir->isMenuComplete();
    if (auto *text = dynamic_cast<CGopherTextDoc *>(t.doc))
        return text->isComplete();
    if (auto *xfer = dynamic_cast<CGopherXferDoc *>(t.doc))
        return !xfer->isFileOpen();
    return false;
}

long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    return -1;
}

int fail(const char *what)
{
    std::fprintf(stderr, "bench_concurrent: %s\n", what);
    return 2;
}

bool readOption(int argc, char **argv, int &i, const char *name, long *value)
{
    if (std::strcmp(argv[i], name) != 0 || i + 1 >= argc)
        return false;
    *value = std::strtol(argv[++i], nullptr, 10);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    long transfers = 200, dirLines = 4000, textLines = 20000, fileBytes = 2 << 20, holdMs = 5000;
    for (int i = 1; i < argc; ++i) {
        if (!readOption(argc, argv, i, "--transfers", &transfers) && !readOption(argc, argv, i, "--dir-lines", &dirLines)
            && !readOption(argc, argv, i, "--text-lines", &textLines)
            && !readOption(argc, argv, i, "--file-bytes", &fileBytes) && !readOption(argc, argv, i, "--hold", &holdMs)) {
            std::fprintf(stderr, "usage: bench_concurrent [--transfers N] [--dir-lines N] [--text-lines N] "
                                 "[--file-bytes N] [--hold MS]\n");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);

    QTemporaryDir work;
    if (!work.isValid())
        return fail("no temporary directory");
    const QString content = work.filePath(QStringLiteral("content"));
    const QString downloads = work.filePath(QStringLiteral("downloads"));
    if (!QDir().mkpath(content) || !QDir().mkpath(downloads))
        return fail("cannot make the directories");

    // The content, one file per transfer.
    std::vector<Transfer> all;
    qint64 totalBytes = 0;
    QRandomGenerator random(4711);
    for (int n = 0; n < int(transfers); ++n) {
        Transfer t{Kind(n % 3), "/item" + QByteArray::number(n), {}, nullptr, {}};
        QByteArray served;
        if (t.kind == Kind::Directory) {
            for (int i = 0; i < int(dirLines); ++i) {
                served += menuLine(n, i) + "\r\n";
                t.expected += menuLine(n, i) + '\n';
            }
            served += ".\r\n";
        } else if (t.kind == Kind::Text) {
            for (int i = 0; i < int(textLines); ++i) {
                served += textLine(n, i) + "\r\n";
                t.expected += textLine(n, i) + '\n';
            }
            served += ".\r\n";
        } else {
            served.resize(fileBytes);
            random.fillRange(reinterpret_cast<quint32 *>(served.data()), served.size() / 4);
            t.expected = served;
        }
        totalBytes += served.size();
        if (!writeFile(content + QString::fromLatin1(t.selector), served))
            return fail("cannot write the content");
        all.push_back(std::move(t));
    }

    const QString script = work.filePath(QStringLiteral("serve.script"));
    if (!writeFile(script, "delay " + QByteArray::number(holdMs) + "\nserve-selected " + QFile::encodeName(content)
                               + "\nclose\n"))
        return fail("cannot write the server's script");
    fixture::FileServerProcess server;
    if (!server.startWithScript(QCoreApplication::applicationDirPath() + QStringLiteral("/tarnwick-fixture"), script))
        return fail("the fixture server did not start");

    qputenv("TWK_CONFIG", work.path().toLocal8Bit());
    if (!writeFile(work.filePath(QStringLiteral("tarnwick.ini")),
                   "[Options]\r\nAuto File Name=1\r\n[Directories]\r\nDownload directory=" + downloads.toLocal8Bit()
                       + "\r\n"))
        return fail("cannot write the settings");
    CTarnwickApp app(QStringList{QStringLiteral("tarnwick")});
    app.setHomeDialogRunner([](Services &, QWidget *) { return false; });
    if (!app.initInstance())
        return fail("the program did not start");
    // Settle the start-up before measuring.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    // Any message box is a failure: answered, and counted.
    QStringList messages;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            messages.append(box->text());
            box->accept();
        }
    });
    answer.start();

    // The stall meter.
    QElapsedTimer clock;
    qint64 lastTick = 0, longest = 0, longestOpening = 0;
    int late = 0, ticks = 0;
    size_t opened = 0;
    QTimer meter;
    meter.setTimerType(Qt::PreciseTimer);
    meter.setInterval(5);
    QObject::connect(&meter, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const qint64 stall = now - lastTick - 5;
        // Opening a window is work of its own, apart from the transfers'.
        (opened < all.size() ? longestOpening : longest) = std::max(opened < all.size() ? longestOpening : longest, stall);
        if (stall >= 50)
            ++late;
        lastTick = now;
        ++ticks;
    });

    const long rssBefore = statusKb("VmRSS:");
    clock.start();
    meter.start();
    // One window per pass of the loop.
    qint64 slowestOpen = 0;
    int slowestOpenIndex = 0;
    QTimer opener;
    opener.setInterval(0);
    QObject::connect(&opener, &QTimer::timeout, [&] {
        if (opened == all.size()) {
            opener.stop();
            return;
        }
        Transfer &t = all[opened++];
        const char type = t.kind == Kind::Directory ? '1' : t.kind == Kind::Text ? '0' : '9';
        CBookmark item(type, "Item " + t.selector.mid(5), t.selector, "127.0.0.1", server.port());
        QElapsedTimer one;
        one.start();
        t.doc = app.services().openItem(item, 0, 0, {});
        if (t.doc)
            t.frame = app.mainFrame()->frameOf(t.doc);
        if (one.elapsed() > slowestOpen) {
            slowestOpen = one.elapsed();
            slowestOpenIndex = int(opened);
        }
    });
    opener.start();

    qint64 openedAt = -1, firstByteAt = -1;
    int maxBusy = 0;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        maxBusy = std::max(maxBusy, app.services().transactions().liveTransactionCount());
        if (firstByteAt < 0 && std::any_of(all.begin(), all.end(), [](const Transfer &t) {
                return t.doc && t.frame && t.doc->bytesReceived() > 0;
            }))
            firstByteAt = clock.elapsed();
        if (opened == all.size() && openedAt < 0)
            openedAt = clock.elapsed();
        if (opened == all.size() && std::all_of(all.begin(), all.end(), isDone))
            break;
        if (clock.elapsed() > 300000)
            break;
    }
    const qint64 wallMs = clock.elapsed();
    meter.stop();

    int failed = 0;
    for (const Transfer &t : all) {
        const char *why = nullptr;
        if (!t.doc || !t.frame)
            why = "no window";
        else if (!isDone(t))
            why = "not complete";
        else if (t.doc->transferCutOff())
            why = "cut off";
        else if (shown(t) != t.expected)
            why = "not byte-exact";
        if (why) {
            ++failed;
            std::printf("FAILED %s %s: %s\n", kindName(t.kind), t.selector.constData(), why);
        }
    }
    for (const QString &text : messages)
        std::printf("MESSAGE %s\n", qPrintable(text.left(200)));

    std::printf("transfers            %zu (%ld directories of %ld lines, %ld texts of %ld lines, %ld downloads of %ld bytes)\n",
                all.size(), (transfers + 2) / 3, dirLines, (transfers + 1) / 3, textLines, transfers / 3, fileBytes);
    std::printf("bytes served         %.1f MB\n", double(totalBytes) / 1e6);
    std::printf("all windows open at  %lld ms\n", openedAt);
    std::printf("most at once         %d transfers (replies held %ld ms)\n", maxBusy, holdMs);
    const qint64 flowMs = std::max<qint64>(1, wallMs - firstByteAt);
    std::printf("first bytes at       %lld ms\n", firstByteAt);
    std::printf("all complete at      %lld ms (%lld ms of replies, %.1f MB/s)\n", wallMs, flowMs,
                double(totalBytes) / 1e3 / double(flowMs));
    std::printf("byte-exact           %zu of %zu\n", all.size() - size_t(failed), all.size());
    std::printf("message boxes        %lld\n", qint64(messages.size()));
    std::printf("timer ticks          %d\n", ticks);
    const qint64 worst = std::max(longest, longestOpening);
    std::printf("longest stall        %lld ms while the windows opened, %lld ms after (target under 50 ms: %s)\n",
                longestOpening, longest, worst < 50 ? "holds" : "MISSED");
    std::printf("slowest opening      %lld ms (the open-item call of window %d)\n", slowestOpen, slowestOpenIndex);
    std::printf("ticks 50 ms late     %d\n", late);
    std::printf("memory               %.1f MB resident before, peak %.1f MB\n", rssBefore / 1024.0,
                statusKb("VmHWM:") / 1024.0);
    return failed || !messages.isEmpty() ? 1 : 0;
}
