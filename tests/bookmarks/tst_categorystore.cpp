// The ways a category could lose bookmarks, held shut: counts beyond the
// 16-bit range, a default category nobody listed, names that differ only in
// letter case, and two copies of the program writing one settings file.
#include <QThread>
#include <QtTest>

#include "bookmarks/model/bookmarkstore.h"
#include "core/settingkeys.h"
#include "platform/profile.h"
#include "tests/support/testservices.h"

namespace {

void writeBookmarks(PrivateProfile &p, const QByteArray &category, int from, int count, const QByteArray &countText)
{
    const QByteArray section = CBookmarkStore::sectionName(category);
    p.writeString(section, "Count", countText);
    for (int j = from; j < from + count; ++j) {
        const QByteArray n = QByteArray::number(j);
        p.writeString(section, "Name" + n, "Item%20" + n);
        p.writeString(section, "Type" + n, "0");
        p.writeString(section, "Port" + n, "70");
        p.writeString(section, "Path" + n, "%2F" + n);
        p.writeString(section, "Host" + n, "h.example");
    }
}

CBookmarkArray arrayOf(std::initializer_list<const char *> titles)
{
    CBookmarkArray items;
    for (const char *title : titles)
        items.add(CBookmark('0', title, "/x", "h.example", 70));
    return items;
}

QList<QByteArray> titlesOf(const CBookmarkArray &items)
{
    QList<QByteArray> titles;
    for (qsizetype i = 0; i < items.count(); ++i)
        titles.append(items.at(i).title());
    return titles;
}

// A second copy of the program: its own settings object on the same file.
class OtherCopy : public TestServices {
public:
    explicit OtherCopy(const QString &path) : m_profile(path) {}
    PrivateProfile &settings() override { return m_profile; }

private:
    PrivateProfile m_profile;
};

} // namespace

class TestCategoryStore : public QObject {
    Q_OBJECT
private slots:
    void countsBeyondSixteenBits_data()
    {
        QTest::addColumn<QByteArray>("countText");
        QTest::newRow("written as it is") << QByteArray("33000");
        QTest::newRow("written as a signed 16-bit number") << QByteArray("-32536");
    }
    void countsBeyondSixteenBits()
    {
        QFETCH(QByteArray, countText);
        constexpr int kCount = 33000;
        TestServices s;
        s.settings().writeString(Sect::BookmarkCategories, "Category0", "Big");
        writeBookmarks(s.settings(), "Big", 0, kCount, countText);
        CBookmarkStore store(s);

        CBookmarkArray items = store.loadCategory("Big");
        QCOMPARE(items.count(), kCount);
        QCOMPARE(store.loadTitles("Big").size(), kCount);
        QCOMPARE(store.loadOne("Big", kCount - 1)->request(), QByteArray("/32999\r\n"));

        // Adding through the quick path refuses rather than writing over the
        // first bookmark.
        store.setDefaultCategory("Big");
        QVERIFY(!store.addBookmark(CBookmark('1', "More", "", "h.example", 70)));
        QCOMPARE(store.loadTitles("Big").first(), QByteArray("Item 0"));

        items.removeAt(0);
        store.saveCategory("Big", items);
        QCOMPARE(s.settings().readString("Bookmarks: Big", "Count"), QByteArray::number(kCount - 1));
        QCOMPARE(store.loadCategory("Big").count(), kCount - 1);
    }

    void claimedCountsEndWithTheKeys()
    {
        TestServices s;
        writeBookmarks(s.settings(), "Odd", 0, 3, "2000000000");
        CBookmarkStore store(s);
        QCOMPARE(store.loadCategory("Odd").count(), 3);
        QCOMPARE(store.loadTitles("Odd").size(), 3);
        QVERIFY(!store.loadOne("Odd", 3));
        QCOMPARE(CBookmarkStore::countFromText("-1"), 65535);
        QCOMPARE(CBookmarkStore::countFromText("-40000"), 0);
        QCOMPARE(CBookmarkStore::countFromText(" 12 "), 12);
    }

    void flagsAreReadAfterTheTypeLetter()
    {
        TestServices s;
        CBookmarkStore store(s);
        CBookmarkArray items;
        items.add(CBookmark('+', "Mirror", "/", "h.example", 70));
        items.add(CBookmark('1', "Plus", "/", "h.example", 70)).setGopherPlus(true);
        store.saveCategory("Work", items);
        const CBookmarkArray back = store.loadCategory("Work");
        QCOMPARE(back.at(0).type(), '+');
        QVERIFY(!back.at(0).isGopherPlus());
        QVERIFY(back.at(1).isGopherPlus());
    }

    void defaultNamingNoListedCategoryIsListed()
    {
        TestServices s;
        s.settings().writeString(Sect::BookmarkCategories, "Category0", "Work");
        s.settings().writeString(Sect::BookmarkCategories, "Category1", "Home");
        s.settings().writeString(Sect::DefaultCategory, "Category", "Travel");
        CBookmarkStore store(s);
        QVERIFY(store.addBookmark(CBookmark('1', "Map", "/map", "h.example", 70)));
        QCOMPARE(store.categoryNames(), QList<QByteArray>({"Work", "Home", "Travel"}));
        QCOMPARE(CBookmarkStore(s).loadTitles("Travel"), QList<QByteArray>{"Map"});

        // A default in another letter case is the listed category itself.
        store.setDefaultCategory("WORK");
        QVERIFY(store.addBookmark(CBookmark('1', "Desk", "/desk", "h.example", 70)));
        QCOMPARE(store.categoryNames().size(), 3);
        QCOMPARE(store.loadTitles("Work"), QList<QByteArray>{"Desk"});
    }

    void namesDifferingInCaseAreOneCategory()
    {
        TestServices s;
        CBookmarkStore store(s);
        QVERIFY(store.createCategory("Work"));
        QVERIFY(store.createCategory("Home"));
        store.saveCategory("Work", arrayOf({"a", "b"}));
        store.setDefaultCategory("Work");

        QVERIFY(!store.createCategory("WORK"));
        QVERIFY(!store.renameCategory("Home", "work"));
        QCOMPARE(store.loadTitles("work"), QList<QByteArray>({"a", "b"}));

        // The default follows a rename, and goes with a deletion: left
        // behind, it would list its category again, empty.
        QVERIFY(store.renameCategory("work", "Office"));
        QCOMPARE(store.defaultCategory(), QByteArray("Office"));
        QCOMPARE(titlesOf(store.loadCategory("Office")), QList<QByteArray>({"a", "b"}));
        QVERIFY(store.deleteCategory("OFFICE"));
        QCOMPARE(store.categoryNames(), QList<QByteArray>{"Home"});
        QCOMPARE(s.settings().readString(Sect::DefaultCategory, "Category", "missing"), QByteArray());
        QVERIFY(store.loadTitles("Office").isEmpty());
    }

    void twoCopiesEditingDifferentCategories()
    {
        TestServices s;
        {
            CBookmarkStore setup(s);
            QVERIFY(setup.createCategory("Work"));
            QVERIFY(setup.createCategory("Home"));
            setup.saveCategory("Work", arrayOf({"w1"}));
            setup.saveCategory("Home", arrayOf({"h1"}));
        }
        OtherCopy other(s.settingsPath());
        CBookmarkStore first(s), second(other);

        // Each saves the whole category it edits, one after the other.
        CBookmarkArray work = first.loadCategory("Work");
        CBookmarkArray home = second.loadCategory("Home");
        work.add(CBookmark('0', "w2", "/w2", "h.example", 70));
        home.add(CBookmark('0', "h2", "/h2", "h.example", 70));
        first.saveCategory("Work", work);
        second.saveCategory("Home", home);
        first.setDefaultCategory("Work");
        QVERIFY(first.addBookmark(CBookmark('0', "w3", "/w3", "h.example", 70)));

        // A category the other copy listed stays listed once this copy has
        // seen the file again.
        QVERIFY(second.createCategory("Travel"));
        other.settings().flush();
        QThread::msleep(1100);
        QVERIFY(first.createCategory("Music"));
        s.settings().flush();

        CBookmarkStore fresh(other);
        QCOMPARE(fresh.categoryNames(), QList<QByteArray>({"Work", "Home", "Travel", "Music"}));
        QCOMPARE(titlesOf(fresh.loadCategory("Work")), QList<QByteArray>({"w1", "w2", "w3"}));
        QCOMPARE(titlesOf(fresh.loadCategory("Home")), QList<QByteArray>({"h1", "h2"}));
    }
};

QTEST_MAIN(TestCategoryStore)
#include "tst_categorystore.moc"
