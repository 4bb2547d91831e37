// The bookmark categories in the settings file: what is written, what is
// read back, and the category operations with their refusals.
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <algorithm>

#include "bookmarks/model/bookmarkstore.h"
#include "core/settingkeys.h"
#include "platform/profile.h"
#include "tests/support/testservices.h"

namespace {

// Stands in for an open Bookmark Editor.
class FakeEditor : public CBookmarkEditorLink {
public:
    explicit FakeEditor(QByteArray category) : category(std::move(category)) {}
    QByteArray editedCategory() const override { return category; }
    void addBookmarkToEdited(const CBookmark &item) override { added.append(item.title()); }
    void editedCategoryRenamed(const QByteArray &newName) override { category = newName; }
    void closeForStoreShutdown() override { closed = true; }
    QByteArray category;
    QList<QByteArray> added;
    bool closed = false;
};

QByteArray fileText(TestServices &s)
{
    s.settings().flush();
    QFile file(s.settingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of one section as written, header included.
QByteArray sectionText(TestServices &s, const QByteArray &section)
{
    const QByteArray text = fileText(s);
    const qsizetype begin = text.indexOf("[" + section + "]\r\n");
    if (begin < 0)
        return {};
    qsizetype end = text.indexOf("\r\n[", begin);
    end = end < 0 ? text.size() : end + 2;
    QByteArray lines = text.mid(begin, end - begin);
    while (lines.endsWith("\r\n\r\n"))   // the blank line between sections
        lines.chop(2);
    return lines;
}

void listCategories(PrivateProfile &p, const QList<QByteArray> &names)
{
    for (int i = 0; i < names.size(); ++i)
        p.writeString(Sect::BookmarkCategories, keyName(Key::Category, i), names[i]);
}

void writeBookmark(PrivateProfile &p, const QByteArray &category, int j, const QByteArray &title,
                   const QByteArray &host)
{
    const QByteArray section = CBookmarkStore::sectionName(category);
    p.writeString(section, keyName(Key::Name, j), title);
    p.writeString(section, keyName(Key::Type, j), "0");
    p.writeString(section, keyName(Key::Port, j), "70");
    p.writeString(section, keyName(Key::Path, j), "x");
    p.writeString(section, keyName(Key::Host, j), host);
}

CBookmarkArray arrayOf(const QList<CBookmark> &items)
{
    CBookmarkArray array;
    for (const CBookmark &item : items)
        array.add(item);
    return array;
}

CBookmark shared(const QByteArray &title) { return CBookmark('0', title, "/" + title, "shared.example", 70); }

qsizetype indexOfTitle(const CBookmarkArray &items, const QByteArray &title)
{
    for (qsizetype i = 0; i < items.count(); ++i) {
        if (items.at(i).title() == title)
            return i;
    }
    return -1;
}

// One copy's work on its loaded array: "add:T" appends, "del:T" deletes,
// "edit:T>U" retitles, then the array is saved as the editor saves it;
// "file:T" is the Add Bookmark command instead.
void work(CBookmarkStore &store, CBookmarkArray &items, const QStringList &ops)
{
    bool edited = false;
    for (const QString &op : ops) {
        const QByteArray kind = op.section(':', 0, 0).toUtf8(), arg = op.section(':', 1).toUtf8();
        if (kind == "file") {
            QVERIFY(store.addBookmark(shared(arg)));
            continue;
        }
        edited = true;
        if (kind == "add") {
            items.add(shared(arg));
        } else if (kind == "del") {
            QVERIFY(indexOfTitle(items, arg) >= 0);
            items.removeAt(indexOfTitle(items, arg));
        } else {
            const QList<QByteArray> names = arg.split('>');
            QVERIFY(indexOfTitle(items, names[0]) >= 0);
            items.at(indexOfTitle(items, names[0])).setTitle(names[1]);
        }
    }
    if (edited)
        store.saveCategory("Shared", items);
}

// A settings file with the one category Shared holding these bookmarks.
void writeShared(PrivateProfile &p, const QList<QByteArray> &titles)
{
    listCategories(p, {"Shared"});
    p.writeInt("Bookmarks: Shared", "Count", int(titles.size()));
    for (int j = 0; j < titles.size(); ++j)
        writeBookmark(p, "Shared", j, titles[j], "shared.example");
    QVERIFY(p.flush());
}

QList<QByteArray> sortedTitles(const QString &settingsFile)
{
    TestServices check;
    check.useSettingsFile(settingsFile);
    QList<QByteArray> titles = CBookmarkStore(check).loadTitles("Shared");
    std::sort(titles.begin(), titles.end());
    return titles;
}

}  // namespace

class TestBookmarkStore : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<char>("type");
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("selector");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("port");
        QTest::addColumn<QByteArray>("loadedSelector");
        QTest::addColumn<QByteArray>("typeText");
        const int plus = CBookmark::GopherPlusFlag, ask = CBookmark::AskFlag;
        QTest::newRow("TAB, percent and CR LF in the title")
            << '1' << QByteArray("a\tb 100% done\r\nend") << QByteArray("/x") << 0 << 70 << QByteArray("/x\r\n")
            << QByteArray("1");
        QTest::newRow("non-ASCII bytes in title and path")
            << '1' << QByteArray("caf\xc3\xa9 \xff\x80") << QByteArray("/d\xe9j\xe0/%41") << plus << 70
            << QByteArray("/d\xe9j\xe0/%41\r\n") << QByteArray("1+");
        QTest::newRow("search words and CR LF cut from the path")
            << '1' << QByteArray("Veronica") << QByteArray("/search\tgopher jewels\r\nextra") << 0 << 70
            << QByteArray("/search\r\n") << QByteArray("1");
        QTest::newRow("Gopher+ suffix cut from the path")
            << '1' << QByteArray("Plus") << QByteArray("/p\t+\r\n") << plus << 7070 << QByteArray("/p\r\n")
            << QByteArray("1+");
        QTest::newRow("ask form of a Gopher+ item keeps both marks, port above 32767")
            << '1' << QByteArray("Form") << QByteArray("/ask") << (plus | ask) << 40000 << QByteArray("/ask\r\n")
            << QByteArray("1?+");
        QTest::newRow("ask form alone") << '1' << QByteArray("Ask") << QByteArray("/a") << ask << 70
                                        << QByteArray("/a\r\n") << QByteArray("1?");
        QTest::newRow("the letter + of a Gopher+ redundant server")
            << '+' << QByteArray("Mirror") << QByteArray("/m") << plus << 70 << QByteArray("/m\r\n") << QByteArray("++");
        // Written as it is, the file would trim the blank and read "+" as the letter.
        QTest::newRow("a blank letter is escaped")
            << ' ' << QByteArray("Odd") << QByteArray("/o") << plus << 70 << QByteArray("/o\r\n")
            << QByteArray("%20+");
        QTest::newRow("a percent letter stays as it is")
            << '%' << QByteArray("Pct") << QByteArray("/p") << 0 << 70 << QByteArray("/p\r\n") << QByteArray("%");
    }
    void roundTrip()
    {
        QFETCH(char, type);
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, selector);
        QFETCH(int, flags);
        QFETCH(int, port);
        QFETCH(QByteArray, loadedSelector);
        QFETCH(QByteArray, typeText);
        TestServices s;
        CBookmarkStore store(s);
        CBookmark item(type, title, selector, "gopher.example", quint16(port));
        item.setGopherPlus(flags & CBookmark::GopherPlusFlag);
        item.setAsk(flags & CBookmark::AskFlag);
        store.saveCategory("Work", arrayOf({CBookmark('0', "first", "/f", "h.example", 70), item}));

        QCOMPARE(s.settings().readString("Bookmarks: Work", "Type1"), typeText);
        const CBookmarkArray loaded = CBookmarkStore(s).loadCategory("Work");
        QCOMPARE(loaded.count(), 2);
        const CBookmark &back = loaded.at(1);
        QCOMPARE(back.title(), title);
        QCOMPARE(back.request(), loadedSelector);
        QCOMPARE(back.port(), quint16(port));
        QCOMPARE(back.host(), QByteArray("gopher.example"));
        QCOMPARE(back.type(), type);
        QCOMPARE(back.isAsk(), bool(flags & CBookmark::AskFlag));
        QCOMPARE(back.isGopherPlus(), bool(flags & CBookmark::GopherPlusFlag));
        QCOMPARE(store.loadTitles("Work"), QList<QByteArray>({"first", title}));
        const std::optional<CBookmark> one = store.loadOne("Work", 1);
        QVERIFY(one);
        QCOMPARE(one->title(), title);
    }

    void exactTextWritten()
    {
        TestServices s;
        CBookmarkStore store(s);
        QVERIFY(store.createCategory("Work"));
        CBookmark jewels('1', "Gopher Jewels", "1/jewels", "Gopher.Example", 40000);
        jewels.setGopherPlus(true);
        store.saveCategory("Work", arrayOf({jewels}));
        QCOMPARE(sectionText(s, "Bookmark Categories"), QByteArray("[Bookmark Categories]\r\nCategory0=Work\r\n"));
        QCOMPARE(sectionText(s, "Bookmarks: Work"), QByteArray("[Bookmarks: Work]\r\n"
                                                               "Count=1\r\n"
                                                               "Name0=Gopher%20Jewels\r\n"
                                                               "Type0=1+\r\n"
                                                               "Port0=-25536\r\n"
                                                               "Path0=1%2Fjewels\r\n"
                                                               "Host0=gopher.example\r\n"));
        store.saveCategory("Work", CBookmarkArray());
        QCOMPARE(sectionText(s, "Bookmarks: Work"), QByteArray("[Bookmarks: Work]\r\nCount=0\r\n"));
    }

    void tlsBookmarkKeepsItsFlagInAnExtraKey()
    {
        TestServices s;
        CBookmarkStore store(s);
        CBookmark secure('1', "Secure", "/s", "gopher.example", 7443);
        secure.setTls(true);
        store.saveCategory("Work", arrayOf({CBookmark('1', "Plain", "/p", "gopher.example", 70), secure}));
        const QByteArray text = sectionText(s, "Bookmarks: Work");
        // Only the TLS bookmark has the key: a plain one is written as before.
        QVERIFY2(text.endsWith("Host1=gopher.example\r\nTLS1=1\r\n") && !text.contains("TLS0"), text.constData());
        const CBookmarkArray loaded = CBookmarkStore(s).loadCategory("Work");
        QCOMPARE(loaded.count(), 2);
        QVERIFY(!loaded.at(0).isTls());
        QVERIFY(loaded.at(1).isTls());
        QVERIFY(store.loadOne("Work", 1)->isTls());
    }

    void readingHandWrittenFiles()
    {
        TestServices s;
        PrivateProfile &p = s.settings();
        listCategories(p, {"Work", "", "Home"});
        p.writeString(Sect::DefaultCategory, Key::DefaultCategoryName, "Home");
        p.writeString("Bookmarks: Work", "Count", "3");
        writeBookmark(p, "Work", 0, "one", "h.example");
        writeBookmark(p, "Work", 2, "three", "h.example");   // index 1 has no keys at all
        p.writeString("Bookmarks: Work", "Type0", "1?+");
        p.writeString("Bookmarks: Work", "Port0", std::nullopt);
        p.writeString("Bookmarks: Work", "Name2", "");

        CBookmarkStore store(s);
        QCOMPARE(store.categoryNames(), QList<QByteArray>({"Work"}));
        QCOMPARE(store.defaultCategory(), QByteArray("Work"));   // the only one, whatever is stored
        const CBookmarkArray work = store.loadCategory("Work");
        QCOMPARE(work.count(), 2);
        QVERIFY(s.prompts.isEmpty());   // a gap is no bookmark: nothing to report
        QCOMPARE(work.at(0).port(), quint16(0));
        QVERIFY(work.at(0).isAsk() && work.at(0).isGopherPlus());
        QVERIFY(!store.loadOne("Work", 1));
        QVERIFY(!store.loadOne("Work", 3));
        // An empty title becomes host:port, as for any item built by hand.
        QCOMPARE(store.loadOne("Work", 2)->title(), QByteArray("h.example:70"));
        QCOMPARE(store.loadCategory("Missing").count(), 0);

        p.writeString("Bookmarks: Work", "Type0", "");
        QCOMPARE(store.loadOne("Work", 0)->type(), '1');
    }

    void defaultCategory()
    {
        TestServices s;
        listCategories(s.settings(), {"Work", "Home"});
        s.settings().writeString(Sect::DefaultCategory, Key::DefaultCategoryName, "Home");
        CBookmarkStore store(s);
        QCOMPARE(store.defaultCategory(), QByteArray("Home"));
        store.setDefaultCategory("");
        QCOMPARE(store.defaultCategory(), QByteArray());
        QCOMPARE(s.settings().readString(Sect::DefaultCategory, Key::DefaultCategoryName, "missing"), QByteArray());
        store.setDefaultCategory("Work");
        QCOMPARE(CBookmarkStore(s).defaultCategory(), QByteArray("Work"));
        QVERIFY(s.prompts.isEmpty());
    }

    void addingBookmarks()
    {
        TestServices s;
        CBookmarkStore store(s);
        const CBookmark item('0', "About", "/about\t+", "h.example", 70);

        QList<QByteArray> chooserAnswers{QByteArray()};   // cancelled first
        store.setCategoryChooser([&]() -> std::optional<QByteArray> {
            if (chooserAnswers.isEmpty())
                return QByteArray("Work");
            chooserAnswers.takeFirst();
            return std::nullopt;
        });
        QVERIFY(!store.addBookmark(item));
        QVERIFY(!fileText(s).contains("Bookmarks:"));

        auto *doc = reinterpret_cast<CDocument *>(quintptr(0x10));   // only compared, never used
        QVERIFY(store.addBookmark(item, doc));
        QCOMPARE(sectionText(s, "Bookmarks: Work"), QByteArray("[Bookmarks: Work]\r\n"
                                                               "Count=1\r\n"
                                                               "Name0=About\r\n"
                                                               "Type0=0\r\n"
                                                               "Port0=70\r\n"
                                                               "Path0=%2Fabout\r\n"
                                                               "Host0=h.example\r\n"));
        QCOMPARE(s.statusFor(doc), QStringList({"Saved 'About' in 'Work'"}));

        // Adding appends without reading or rewriting what is there.
        s.settings().writeString("Bookmarks: Work", "Name0", "Kept%20as%20is");
        s.settings().writeString("Bookmarks: Work", "Junk", "stays");
        QVERIFY(store.addBookmark(CBookmark('1', "Second", "", "h.example", 70)));
        QCOMPARE(s.settings().readInt("Bookmarks: Work", "Count", 0), 2);
        QCOMPARE(s.settings().readString("Bookmarks: Work", "Name0"), QByteArray("Kept%20as%20is"));
        QCOMPARE(s.settings().readString("Bookmarks: Work", "Junk"), QByteArray("stays"));
        QCOMPARE(store.loadTitles("Work"), QList<QByteArray>({"Kept as is", "Second"}));

        // A default goes without asking; an editor showing it takes the item.
        store.setCategoryChooser({});
        store.setDefaultCategory("Work");
        FakeEditor editor("Work");
        store.setEditor(&editor);
        QVERIFY(store.addBookmark(CBookmark('1', "Third", "", "h.example", 70)));
        QCOMPARE(editor.added, QList<QByteArray>({"Third"}));
        QCOMPARE(s.settings().readInt("Bookmarks: Work", "Count", 0), 2);
        store.setEditor(nullptr);

        s.settings().writeInt("Bookmarks: Work", "Count", CBookmarkStore::MaxBookmarks);
        QVERIFY(!store.addBookmark(item));
        QCOMPARE(s.settings().readInt("Bookmarks: Work", "Count", 0), CBookmarkStore::MaxBookmarks);
    }

    void categoryOperations()
    {
        TestServices s;
        {
            CBookmarkStore store(s);
            for (const char *name : {"Work", "Home", "Old"})
                QVERIFY(store.createCategory(name));
            QVERIFY(!fileText(s).contains("[Bookmarks: "));   // no section until first saved
            store.saveCategory("Home", arrayOf({CBookmark('0', "h", "/h", "h.example", 70)}));
            QCOMPARE(store.categoryNames(), QList<QByteArray>({"Work", "Home", "Old"}));

            // A rename keeps the list position and moves the bookmarks.
            FakeEditor editor("Home");
            store.setEditor(&editor);
            QVERIFY(store.renameCategory("Home", "House"));
            QCOMPARE(editor.category, QByteArray("House"));
            QCOMPARE(store.categoryNames(), QList<QByteArray>({"Work", "House", "Old"}));
            QVERIFY(!fileText(s).contains("[Bookmarks: Home]"));
            QCOMPARE(store.loadTitles("House"), QList<QByteArray>({"h"}));
            // Another case of its own name shares the section: nothing is lost.
            QVERIFY(store.renameCategory("House", "HOUSE"));
            QCOMPARE(store.loadTitles("HOUSE"), QList<QByteArray>({"h"}));

            s.prompts.clear();
            QVERIFY(!store.deleteCategory("HOUSE"));
            QCOMPARE(promptTexts(s), QStringList({"Sorry, that category is in use!"}));
            QVERIFY(store.deleteCategory("Work"));
            QCOMPARE(sectionText(s, "Bookmark Categories"),
                     QByteArray("[Bookmark Categories]\r\nCategory0=HOUSE\r\nCategory1=Old\r\n"));
            QVERIFY(!editor.closed);
            // A store that goes away closes the editor it serves.
            {
                CBookmarkStore other(s);
                other.setEditor(&editor);
            }
            QVERIFY(editor.closed);
            store.setEditor(nullptr);
        }
        QCOMPARE(CBookmarkStore(s).categoryNames(), QList<QByteArray>({"HOUSE", "Old"}));
    }

    void categoryRefusals_data()
    {
        QTest::addColumn<QByteArray>("operation");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("newName");
        QTest::addColumn<QString>("message");
        const QString exists = QStringLiteral("Sorry, that category already exists!");
        const QString unusable = QStringLiteral("Sorry, that category name can't be used!");
        const QString missing = QStringLiteral("Sorry, I couldn't find that category!");
        QTest::newRow("create an existing name") << QByteArray("create") << QByteArray("Work") << QByteArray() << exists;
        QTest::newRow("create it in another case") << QByteArray("create") << QByteArray("work") << QByteArray() << exists;
        QTest::newRow("create with a trailing blank")
            << QByteArray("create") << QByteArray("Trailing ") << QByteArray() << unusable;
        QTest::newRow("create without a name") << QByteArray("create") << QByteArray("") << QByteArray() << unusable;
        QTest::newRow("rename onto an existing name")
            << QByteArray("rename") << QByteArray("Work") << QByteArray("Home") << exists;
        QTest::newRow("rename a missing category")
            << QByteArray("rename") << QByteArray("Nowhere") << QByteArray("New") << missing;
        QTest::newRow("delete a missing category") << QByteArray("delete") << QByteArray("Nowhere") << QByteArray() << missing;
    }
    void categoryRefusals()
    {
        QFETCH(QByteArray, operation);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, newName);
        QFETCH(QString, message);
        TestServices s;
        CBookmarkStore store(s);
        for (const char *category : {"Work", "Home", "Old"})
            QVERIFY(store.createCategory(category));
        store.saveCategory("Home", arrayOf({CBookmark('0', "h", "/h", "h.example", 70)}));

        bool done = true;
        if (operation == "create")
            done = store.createCategory(name);
        else if (operation == "rename")
            done = store.renameCategory(name, newName);
        else
            done = store.deleteCategory(name);
        QVERIFY(!done);
        QCOMPARE(promptTexts(s), QStringList{message});
        QCOMPARE(store.categoryNames(), QList<QByteArray>({"Work", "Home", "Old"}));
        QCOMPARE(store.loadTitles("Home"), QList<QByteArray>({"h"}));
    }

    void convertingTheOldList_data()
    {
        QTest::addColumn<bool>("defaultExists");
        QTest::newRow("no Default category yet") << false;
        QTest::newRow("appended after an existing Default") << true;
    }
    void convertingTheOldList()
    {
        QFETCH(bool, defaultExists);
        TestServices s;
        PrivateProfile &p = s.settings();
        listCategories(p, defaultExists ? QList<QByteArray>{"Work", "Default"} : QList<QByteArray>{"Work"});
        if (defaultExists) {
            p.writeString("Bookmarks: Default", "Count", "1");
            writeBookmark(p, "Default", 0, "Mine", "mine.example");
        }
        const QByteArray old = Sect::OldBookmarks;
        // The fourth has no server: kept, it would hide what follows it.
        p.writeString(old, "Count of Saved Bookmarks", "5");
        p.writeString(old, "Selector Length", "2046");
        const QByteArray longSelector(3000, 's');
        const QList<QList<QByteArray>> rows{
            {"Server.Example", "7070", "100% raw", "1+", "/one"},
            {"two.example", {}, "Two", "", "/two"},
            {"three.example", "40000", "", "0", longSelector},
            {"", "70", "No server", "0", "/none"},
            {"five.example", "70", "Five", "0", "/five"},
        };
        for (int i = 0; i < rows.size(); ++i) {
            p.writeString(old, keyName(Key::OldServer, i + 1), rows[i][0]);
            if (!rows[i][1].isNull())
                p.writeString(old, keyName(Key::OldPort, i + 1), rows[i][1]);
            p.writeString(old, keyName(Key::OldTitle, i + 1), rows[i][2]);
            p.writeString(old, keyName(Key::OldItemType, i + 1), rows[i][3]);
            p.writeString(old, keyName(Key::OldSelector, i + 1), rows[i][4]);
        }

        CBookmarkStore store(s);
        const QStringList prompts = promptTexts(s);
        QCOMPARE(prompts.first(), QString("I'm about to convert your old bookmarks\ninto a new format."));
        QCOMPARE(prompts.last(), QString("Converted 4 old style bookmarks to new format\n"
                                         "They are in the 'Default' list now"));
        QCOMPARE(prompts.contains("Sorry, that category already exists!"), defaultExists);
        QCOMPARE(store.categoryNames(), QList<QByteArray>({"Work", "Default"}));
        QVERIFY(!fileText(s).contains("[Bookmarks]"));

        const CBookmarkArray converted = store.loadCategory("Default");
        const int first = defaultExists ? 1 : 0;
        QCOMPARE(converted.count(), first + 4);
        if (defaultExists)
            QCOMPARE(converted.at(0).title(), QByteArray("Mine"));
        const CBookmark &one = converted.at(first);
        QCOMPARE(one.host(), QByteArray("server.example"));
        QCOMPARE(one.port(), quint16(7070));
        QCOMPARE(one.title(), QByteArray("100% raw"));
        QVERIFY(one.isGopherPlus());
        QCOMPARE(converted.at(first + 1).port(), quint16(70));
        QCOMPARE(converted.at(first + 1).type(), '1');
        QCOMPARE(converted.at(first + 2).port(), quint16(40000));
        QCOMPARE(converted.at(first + 2).title(), QByteArray("three.example:40000"));
        QCOMPARE(converted.at(first + 2).request(), QByteArray(2046, 's') + "\r\n");
        QCOMPARE(converted.at(first + 3).title(), QByteArray("Five"));

        // Once converted, a second start converts nothing.
        s.prompts.clear();
        CBookmarkStore again(s);
        QVERIFY(s.prompts.isEmpty());
    }

    void unloadableBookmarkIsSkippedAndKept()
    {
        TestServices s;
        PrivateProfile &p = s.settings();
        listCategories(p, {"Work", "Home"});
        p.writeString("Bookmarks: Work", "Count", "4");
        writeBookmark(p, "Work", 0, "one", "h.example");
        writeBookmark(p, "Work", 1, "No%20server", "");
        writeBookmark(p, "Work", 2, "three", "h.example");
        writeBookmark(p, "Work", 3, "four", "h.example");
        p.writeString("Bookmarks: Work", "Host1", std::nullopt);

        CBookmarkStore store(s);
        CBookmarkArray work = store.loadCategory("Work");
        QCOMPARE(work.count(), 3);
        QCOMPARE(work.at(2).title(), QByteArray("four"));
        QCOMPARE(promptTexts(s), QStringList({"One bookmark in 'Work' has no server name, so it is not listed.\n"
                                              "It stays in the settings file as it is."}));
        QCOMPARE(store.loadCategory("Work").count(), 3);
        QCOMPARE(s.prompts.size(), 1);   // told once

        // Saving the category (the editor's OK) keeps it, keys as they were.
        work.at(0).setTitle("first");
        store.saveCategory("Work", work);
        QCOMPARE(sectionText(s, "Bookmarks: Work"), QByteArray("[Bookmarks: Work]\r\n"
                                                               "Count=4\r\n"
                                                               "Name0=first\r\n"
                                                               "Type0=0\r\n"
                                                               "Port0=70\r\n"
                                                               "Path0=x\r\n"
                                                               "Host0=h.example\r\n"
                                                               "Name1=No%20server\r\n"
                                                               "Type1=0\r\n"
                                                               "Port1=70\r\n"
                                                               "Path1=x\r\n"
                                                               "Name2=three\r\n"
                                                               "Type2=0\r\n"
                                                               "Port2=70\r\n"
                                                               "Path2=x\r\n"
                                                               "Host2=h.example\r\n"
                                                               "Name3=four\r\n"
                                                               "Type3=0\r\n"
                                                               "Port3=70\r\n"
                                                               "Path3=x\r\n"
                                                               "Host3=h.example\r\n"));
        // So does a rename, and deleting what loads leaves it alone.
        QVERIFY(store.renameCategory("Work", "Job"));
        CBookmarkArray job = store.loadCategory("Job");
        QCOMPARE(job.count(), 3);
        job.clear();
        store.saveCategory("Job", job);
        QCOMPARE(s.settings().readInt("Bookmarks: Job", "Count", 0), 1);
        QCOMPARE(s.settings().readString("Bookmarks: Job", "Name0"), QByteArray("No%20server"));
    }

    void twoCopiesSaveOneCategory_data()
    {
        QTest::addColumn<QList<QByteArray>>("before");
        QTest::addColumn<QStringList>("theirs");
        QTest::addColumn<QStringList>("ours");
        QTest::addColumn<QList<QByteArray>>("after");
        using Titles = QList<QByteArray>;
        QTest::newRow("their additions survive our edits")
            << Titles{"Doomed", "Kept"} << QStringList{"add:B1", "add:B2"}
            << QStringList{"del:Doomed", "edit:Kept>Kept2", "add:A1"} << Titles{"A1", "B1", "B2", "Kept2"};
        QTest::newRow("their Add Bookmark survives our save")
            << Titles{"Kept"} << QStringList{"file:B1", "file:B2"} << QStringList{"add:A1"}
            << Titles{"A1", "B1", "B2", "Kept"};
        QTest::newRow("our Add Bookmark survives their save")
            << Titles{"Kept"} << QStringList{"add:B1", "del:Kept"} << QStringList{"file:A1", "file:A2"}
            << Titles{"A1", "A2", "B1"};
        QTest::newRow("our edit of what they deleted")
            << Titles{"X", "Y"} << QStringList{"del:X"} << QStringList{"edit:X>X2"} << Titles{"X2", "Y"};
        QTest::newRow("their edit of what we deleted")
            << Titles{"X", "Y"} << QStringList{"edit:X>X3"} << QStringList{"del:X"} << Titles{"X3", "Y"};
        QTest::newRow("their deletion stands") << Titles{"X", "Y"} << QStringList{"del:Y"} << QStringList{"add:A1"}
                                               << Titles{"A1", "X"};
        QTest::newRow("equal bookmarks are counted")
            << Titles{"X", "X"} << QStringList{"add:X"} << QStringList{"del:X"} << Titles{"X", "X"};
    }
    void twoCopiesSaveOneCategory()
    {
        QFETCH(QList<QByteArray>, before);
        QFETCH(QStringList, theirs);
        QFETCH(QStringList, ours);
        QFETCH(QList<QByteArray>, after);
        TestServices a, b;
        writeShared(a.settings(), before);
        b.useSettingsFile(a.settingsPath());
        CBookmarkStore storeA(a), storeB(b);
        // Both have the category open before either saves.
        CBookmarkArray itemsA = storeA.loadCategory("Shared"), itemsB = storeB.loadCategory("Shared");
        work(storeB, itemsB, theirs);
        work(storeA, itemsA, ours);
        QCOMPARE(sortedTitles(a.settingsPath()), after);
        // Saving again, with nothing changed here since, takes nothing away.
        storeA.saveCategory("Shared", itemsA);
        QCOMPARE(sortedTitles(a.settingsPath()), after);
    }

    void twoProcessesFileBookmarks_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("both Add Bookmark") << "add" << "add";
        QTest::newRow("both save from the editor") << "edit" << "edit";
        QTest::newRow("one adds, one saves from the editor") << "add" << "edit";
    }
    void twoProcessesFileBookmarks()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        TestServices s;
        writeShared(s.settings(), {"Before", "Doomed"});
        const int rounds = 8;
        QProcess a, b;
        const QString pauseMs = QStringLiteral("40");
        a.start(BOOKMARK_WRITER, {first, s.settingsPath(), "A", QString::number(rounds), pauseMs});
        b.start(BOOKMARK_WRITER, {second, s.settingsPath(), "B", QString::number(rounds), pauseMs});
        QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);

        QList<QByteArray> expected{"Before"};
        if (first == "add" && second == "add")
            expected.append("Doomed");
        for (const auto &[mode, prefix] : {std::pair{first, QByteArray("A")}, std::pair{second, QByteArray("B")}}) {
            for (int r = 0; r < rounds; ++r) {
                if (mode == "edit" && r == 1)
                    continue;
                expected.append(prefix + QByteArray::number(r) + (mode == "edit" && r == 2 ? " edited" : ""));
            }
        }
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sortedTitles(s.settingsPath()), expected);
    }

    void largeCategoryIsOneDiskWrite()
    {
        TestServices s;
        CBookmarkStore store(s);
        CBookmarkArray many;
        for (int j = 0; j < 10000; ++j)
            many.add(CBookmark('0', "Item " + QByteArray::number(j), "/i/" + QByteArray::number(j), "h.example", 70));
        s.settings().flush();
        const int writesBefore = s.settings().diskWrites();
        store.saveCategory("Big", many);
        QCOMPARE(s.settings().diskWrites(), writesBefore + 1);
        const CBookmarkArray back = store.loadCategory("Big");
        QCOMPARE(back.count(), 10000);
        QCOMPARE(back.at(9999).request(), QByteArray("/i/9999\r\n"));
    }
};

QTEST_MAIN(TestBookmarkStore)
#include "tst_bookmarkstore.moc"
