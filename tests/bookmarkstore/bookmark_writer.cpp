// Test helper: a second copy of the program filing bookmarks in a shared
// settings file, the way a running client does.
//
//   bookmark_writer add FILE PREFIX N PAUSE_MS
//       Add Bookmark N times (PREFIX0 ...) into the default category.
//   bookmark_writer edit FILE PREFIX N PAUSE_MS
//       as the open Bookmark Editor does: loads the default category once,
//       then per round appends PREFIXr and saves the whole category; in
//       round 3 it deletes PREFIX1 and in round 4 renames PREFIX2 to
//       "PREFIX2 edited". Any bookmark titled "Doomed" it deletes at once.
// Each pause turns the event loop, so the settings file's own deferred
// writes run as they would in the client.
#include <QCoreApplication>
#include <QThread>
#include <cstdio>

#include "bookmarks/model/bookmarkstore.h"
#include "tests/support/testservices.h"

namespace {

void pause(int ms)
{
    QCoreApplication::processEvents();
    QThread::msleep(ulong(ms));
    QCoreApplication::processEvents();
}

CBookmark bookmark(const QByteArray &title)
{
    return CBookmark('0', title, "/" + title, "writer.example", 70);
}

qsizetype indexOf(const CBookmarkArray &items, const QByteArray &title)
{
    for (qsizetype i = 0; i < items.count(); ++i) {
        if (items.at(i).title() == title)
            return i;
    }
    return -1;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6 || (args[1] != "add" && args[1] != "edit")) {
        std::fprintf(stderr, "usage: bookmark_writer add|edit FILE PREFIX N PAUSE_MS\n");
        return 2;
    }
    TestServices services;
    services.useSettingsFile(args[2]);
    CBookmarkStore store(services);
    const QByteArray category = store.defaultCategory();
    const QByteArray prefix = args[3].toUtf8();
    const int rounds = args[4].toInt(), pauseMs = args[5].toInt();
    if (category.isEmpty())
        return 3;

    if (args[1] == "add") {
        for (int r = 0; r < rounds; ++r) {
            if (!store.addBookmark(bookmark(prefix + QByteArray::number(r))))
                return 4;
            pause(pauseMs);
        }
        return 0;
    }
    CBookmarkArray items = store.loadCategory(category);
    if (const qsizetype doomed = indexOf(items, "Doomed"); doomed >= 0)
        items.removeAt(doomed);
    for (int r = 0; r < rounds; ++r) {
        items.add(bookmark(prefix + QByteArray::number(r)));
        if (r == 3)
            items.removeAt(indexOf(items, prefix + "1"));
        if (r == 4)
            items.at(indexOf(items, prefix + "2")).setTitle(prefix + "2 edited");
        store.saveCategory(category, items);
        pause(pauseMs);
    }
    return 0;
}
