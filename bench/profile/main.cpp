// Saving a category of 10,000 bookmarks: 50,001 key writes in one operation,
// then back to the event loop. Prints the time until the file is on disk and
// how many times the file was replaced; then the same again over the file
// that now exists, and the time to read every key back.
//
//   bench_profile [DIRECTORY]   (default: a temporary directory)
#include "platform/profile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

constexpr int kBookmarks = 10000;
const QByteArray kSection = "Bookmarks: Benchmark";

void saveCategory(PrivateProfile &profile, int round)
{
    const QByteArray tag = QByteArray::number(round);
    profile.writeInt(kSection, "Count", kBookmarks);
    for (int i = 0; i < kBookmarks; ++i) {
        const QByteArray n = QByteArray::number(i);
        profile.writeString(kSection, "Name" + n, "Bookmark number " + n + " of round " + tag);
        profile.writeString(kSection, "Type" + n, "1");
        profile.writeInt(kSection, "Port" + n, 70);
        profile.writeString(kSection, "Path" + n, "/users/somebody/archive/" + n);
        profile.writeString(kSection, "Host" + n, "gopher" + QByteArray::number(i % 50) + ".example.org");
    }
}

// Times one burst from its first write until the event loop has run again.
void timeBurst(const QString &path, int round, const char *label)
{
    QElapsedTimer clock;
    clock.start();
    PrivateProfile profile(path);
    const qint64 loadMs = clock.elapsed();
    saveCategory(profile, round);
    const qint64 burstMs = clock.elapsed();
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    std::printf("%s: %lld ms total (load %lld ms, 50,001 writes %lld ms, to disk %lld ms), %d file write(s)\n",
                label, static_cast<long long>(clock.elapsed()), static_cast<long long>(loadMs),
                static_cast<long long>(burstMs - loadMs), static_cast<long long>(clock.elapsed() - burstMs),
                profile.diskWrites());
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString directory = app.arguments().size() > 1 ? app.arguments().at(1) : scratch.path();
    const QString path = directory + "/tarnwick.ini";
    QFile::remove(path);

    timeBurst(path, 1, "new file     ");
    timeBurst(path, 2, "existing file");

    QElapsedTimer clock;
    clock.start();
    PrivateProfile profile(path);
    qint64 bytes = 0;
    int wrongNumbers = 0;
    for (int i = 0; i < kBookmarks; ++i) {
        const QByteArray n = QByteArray::number(i);
        bytes += profile.readString(kSection, "Name" + n).size();
        bytes += profile.readString(kSection, "Path" + n, {}, 4096).size();
        bytes += profile.readString(kSection, "Host" + n).size();
        // The numbers are checked, not counted: they are no bytes of text.
        wrongNumbers += profile.readInt(kSection, "Type" + n, 0) != 1;
        wrongNumbers += profile.readInt(kSection, "Port" + n, 0) != 70;
    }
    std::printf("read back   : %lld ms for 50,000 reads (load included, %lld bytes of text read, file %lld bytes)%s\n",
                static_cast<long long>(clock.elapsed()), static_cast<long long>(bytes),
                static_cast<long long>(QFileInfo(path).size()), wrongNumbers ? ", NUMBERS WRONG" : "");
    return wrongNumbers ? 1 : 0;
}
