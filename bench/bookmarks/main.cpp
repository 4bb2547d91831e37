// A category of 10,000 bookmarks in the Bookmark Editor: the time from the
// Edit Bookmarks command until the window is up with every title listed,
// and the time of OK saving it after one edit, with the number of times the
// settings file was written. Several rounds; prints each and the slowest,
// and whether both stay under 300 ms with one disk write per save. Then,
// outside the target, the category's own text pasted back in and those
// bookmarks deleted again. A measurement, not a test: exits 0 whatever the
// figures.
//
//   bench_bookmarks [--rounds N]     (default 5)
#include "bookmarks/model/bookmarkstore.h"
#include "bookmarks/model/bookmarktext.h"
#include "bookmarks/view/bookmarkeditor.h"
#include "platform/clipboard.h"
#include "platform/profile.h"
#include "tests/support/testservices.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBookmarks = 10000;
constexpr qint64 kTargetMs = 300;

void fillCategory(CBookmarkStore &store)
{
    CBookmarkArray items;
    items.reserve(kBookmarks);
    for (int i = 0; i < kBookmarks; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Titles out of order, so the list has sorting to do.
        const QByteArray title = "Bookmark " + QByteArray::number((i * 7919) % kBookmarks) + " of the archive";
        items.add(CBookmark(i % 3 ? '0' : '1', title, "/users/somebody/archive/" + n,
                            "gopher" + QByteArray::number(i % 50) + ".example.org", 70));
    }
    store.createCategory("Archive");
    store.saveCategory("Archive", items);
    store.setDefaultCategory("Archive");
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rounds = 5;
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf("--rounds"); at >= 0 && at + 1 < args.size())
        rounds = qMax(1, args.at(at + 1).toInt());

    TestServices services;
    auto store = std::make_unique<CBookmarkStore>(services);
    fillCategory(*store);
    services.settings().flush();

    qint64 worstLoad = 0, worstSave = 0;
    int worstWrites = 0;
    for (int round = 1; round <= rounds; ++round) {
        // A fresh store each round reads the file as a new start would.
        store = std::make_unique<CBookmarkStore>(services);
        QElapsedTimer clock;
        clock.start();
        CBookmarkEditor *editor = CBookmarkEditor::open(services, *store, nullptr);
        if (!editor) {
            std::fprintf(stderr, "the editor did not open\n");
            return 1;
        }
        auto *list = editor->findChild<QListView *>("bookmarkList");
        QCoreApplication::processEvents();   // laid out and painted once
        const qint64 loadMs = clock.elapsed();
        const int listed = list->model()->rowCount();

        // One edit, committed by OK together with the save.
        list->setCurrentIndex(list->model()->index(round, 0));
        auto *title = editor->findChild<QLineEdit *>("titleEdit");
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("Edited in round %1").arg(round));
        const int writesBefore = services.settings().diskWrites();
        clock.restart();
        editor->findChild<QPushButton *>("okButton")->click();
        const qint64 saveMs = clock.elapsed();
        const int writes = services.settings().diskWrites() - writesBefore;
        QCoreApplication::processEvents();   // the closed editor goes

        std::printf("round %d: load %lld ms (%d titles listed), save %lld ms (%d disk write%s)\n", round,
                    static_cast<long long>(loadMs), listed, static_cast<long long>(saveMs), writes,
                    writes == 1 ? "" : "s");
        worstLoad = std::max(worstLoad, loadMs);
        worstSave = std::max(worstSave, saveMs);
        worstWrites = std::max(worstWrites, writes);
        if (listed != kBookmarks || store->loadTitles("Archive").size() != kBookmarks) {
            std::fprintf(stderr, "bookmarks went missing\n");
            return 1;
        }
    }
    // Not part of the target: the whole category's text pasted back in, and
    // those bookmarks, all selected, deleted.
    {
        CBookmarkEditor *editor = CBookmarkEditor::open(services, *store, nullptr);
        const CBookmarkArray &items = editor->bookmarks();
        QList<const CBookmark *> all;
        for (qsizetype i = 0; i < items.count(); ++i)
            all.append(&items.at(i));
        services.clipboard().open();
        services.clipboard().setText(BookmarkText::blocks(all));
        services.clipboard().close();
        QElapsedTimer clock;
        clock.start();
        editor->findChild<QPushButton *>("pasteButton")->click();
        std::printf("paste of %lld item text blocks: %lld ms (%lld listed)\n", static_cast<long long>(all.size()),
                    static_cast<long long>(clock.elapsed()),
                    static_cast<long long>(editor->findChild<QListView *>("bookmarkList")->model()->rowCount()));
        clock.restart();
        editor->findChild<QPushButton *>("deleteButton")->click();
        std::printf("delete of those %lld: %lld ms (%lld listed)\n", static_cast<long long>(all.size()),
                    static_cast<long long>(clock.elapsed()),
                    static_cast<long long>(editor->findChild<QListView *>("bookmarkList")->model()->rowCount()));
        delete editor;
    }

    const bool met = worstLoad < kTargetMs && worstSave < kTargetMs && worstWrites == 1;
    std::printf("slowest: load %lld ms, save %lld ms, at most %d disk write(s) per save: %s (target: under %lld ms "
                "each, one write)\n",
                static_cast<long long>(worstLoad), static_cast<long long>(worstSave), worstWrites,
                met ? "met" : "NOT met", static_cast<long long>(kTargetMs));
    return 0;
}
