// The Bookmark Editor on a test store: browsing, editing with its field
// checks, Delete, Move, Copy and Paste with their clipboard failures, Fetch
// with each fetch action, the category switch, and what the store hands it.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bookmarks/model/bookmarkstore.h"
#include "bookmarks/view/bookmarkeditor.h"
#include "bookmarks/view/categorydialog.h"
#include "core/itemurl.h"
#include "core/settingkeys.h"
#include "platform/profile.h"
#include "tests/bookmarks/uidriver.h"
#include "tests/support/testservices.h"

using namespace UiDriver;

namespace {

struct EditorFixture {
    TestServices s;
    std::unique_ptr<CBookmarkStore> store;
    QPointer<CBookmarkEditor> editor;

    // Work holds ten bookmarks, two of them titled alike; Home holds one.
    // beforeOpen may change the file before the editor opens on Work.
    explicit EditorFixture(const std::function<void(TestServices &)> &beforeOpen = {})
    {
        store = std::make_unique<CBookmarkStore>(s);
        store->createCategory("Work");
        store->createCategory("Home");
        CBookmarkArray work;
        for (const char *title : {"Zeta", "beta", "Gamma", "Same", "delta", "Same", "eta", "Theta", "iota", "Kappa"})
            work.add(CBookmark('0', title, QByteArray("/") + title, QByteArray::number(work.count()) + ".example", 70));
        store->saveCategory("Work", work);
        CBookmarkArray home;
        home.add(CBookmark('1', "Hearth", "/hearth", "home.example", 70));
        store->saveCategory("Home", home);
        store->setDefaultCategory("Work");
        if (beforeOpen) {
            beforeOpen(s);
            store = std::make_unique<CBookmarkStore>(s);
        }
        open();
    }
    ~EditorFixture() { delete editor; }
    void open()
    {
        editor = CBookmarkEditor::open(s, *store, nullptr);
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
    }
    QListView *list() const { return editor->findChild<QListView *>("bookmarkList"); }
    QLineEdit *field(const char *name) const { return editor->findChild<QLineEdit *>(QLatin1String(name)); }
    QComboBox *categories() const { return editor->findChild<QComboBox *>("categoryCombo"); }
    void click(const char *button) const
    {
        QTest::mouseClick(editor->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    }
    void type(const char *name, const QString &text) const
    {
        QLineEdit *f = field(name);
        f->selectAll();
        QTest::keyClicks(f, text);
    }
    QStringList rows() const
    {
        QStringList out;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            out.append(list()->model()->index(row, 0).data().toString());
        return out;
    }
    QStringList selected() const
    {
        QStringList out;
        for (const QModelIndex &index : list()->selectionModel()->selectedRows())
            out.append(index.data().toString());
        out.sort();
        return out;
    }
    QString status() const { return editor->statusText(); }
    QList<QByteArray> storedTitles(const QByteArray &category) const { return store->loadTitles(category); }
};

} // namespace

class TestBookmarkEditor : public QObject {
    Q_OBJECT
private slots:
    void browsingChangesNothing()
    {
        EditorFixture f;
        QCOMPARE(f.editor->windowTitle(), QString("Category: Work, 10 bookmarks"));
        QCOMPARE(f.rows(), QStringList({"beta", "delta", "eta", "Gamma", "iota", "Kappa", "Same", "Same", "Theta",
                                        "Zeta"}));
        QCOMPARE(f.field("portEdit")->text(), QString("70"));
        QVERIFY(f.field("titleEdit")->text().isEmpty());
        for (const char *title : {"Zeta", "beta", "Kappa"}) {
            QVERIFY(clickRow(f.list(), title));
            QCOMPARE(f.field("titleEdit")->text(), QString(title));
            QCOMPARE(f.field("selectorEdit")->text(), QString("/") + title);
        }
        QVERIFY(!f.editor->isCategoryChanged());
        f.click("cancelButton");
        QVERIFY(f.s.prompts.isEmpty());
        QTRY_VERIFY(!f.editor);
        QVERIFY(!f.store->isEditorOpen());
    }

    void editingResortsAndChecksTheFields()
    {
        EditorFixture f;
        QVERIFY(clickRow(f.list(), "Zeta"));
        f.type("titleEdit", "Alpha");
        f.type("portEdit", "7070");
        QTest::mouseClick(f.editor->findChild<QCheckBox *>("askCheck"), Qt::LeftButton);
        // Selecting another one as well commits the edit; the edited entry
        // moves to its new place and stays selected.
        QVERIFY(clickRow(f.list(), "beta", Qt::ControlModifier));
        QCOMPARE(f.rows().first(), QString("Alpha"));
        QCOMPARE(f.selected(), QStringList({"Alpha", "beta"}));
        QCOMPARE(f.status(), QString("Modified 'Alpha'"));
        QCOMPARE(f.field("titleEdit")->text(), QString("Alpha"));
        QVERIFY(clickRow(f.list(), "Alpha"));

        // A wrong field keeps the user on its bookmark.
        f.type("hostEdit", QString(65, 'h'));
        QVERIFY(clickRow(f.list(), "beta"));
        QCOMPARE(f.selected(), QStringList{"Alpha"});
        f.type("hostEdit", "0.example");
        f.type("portEdit", "seventy");
        f.click("okButton");
        QCOMPARE(promptTexts(f.s), QStringList({"Please enter no more than 64 characters.", "Please enter an integer."}));
        QVERIFY(f.editor && f.editor->isVisible());
        f.type("portEdit", "7070");
        f.click("okButton");
        QTRY_VERIFY(!f.editor);
        const std::optional<CBookmark> saved = f.store->loadOne("Work", 0);
        QCOMPARE(saved->title(), QByteArray("Alpha"));
        QCOMPARE(saved->port(), quint16(7070));
        QVERIFY(saved->isAsk());
        QCOMPARE(f.storedTitles("Work").size(), 10);
    }

    void okKeepsWhatItCannotShowAndWhatAnotherCopyAdded()
    {
        // After the ten: one without a server, then an ask form of a Gopher+ item.
        EditorFixture f([](TestServices &s) {
            PrivateProfile &p = s.settings();
            p.writeInt("Bookmarks: Work", "Count", 12);
            p.writeString("Bookmarks: Work", "Name10", "No%20server");
            p.writeString("Bookmarks: Work", "Type10", "1");
            p.writeString("Bookmarks: Work", "Path10", "x");
            p.writeString("Bookmarks: Work", "Name11", "Eleven");
            p.writeString("Bookmarks: Work", "Type11", "1?+");
            p.writeString("Bookmarks: Work", "Port11", "70");
            p.writeString("Bookmarks: Work", "Path11", "%2Feleven");
            p.writeString("Bookmarks: Work", "Host11", "eleven.example");
        });
        QCOMPARE(promptTexts(f.s), QStringList({"One bookmark in 'Work' has no server name, so it is not listed.\n"
                                                "It stays in the settings file as it is."}));
        QCOMPARE(f.rows().size(), 11);
        // Another copy of the program files a bookmark in Work meanwhile.
        TestServices other;
        other.useSettingsFile(f.s.settingsPath());
        CBookmarkStore otherStore(other);
        QVERIFY(otherStore.addBookmark(CBookmark('0', "Other", "/other", "other.example", 70)));

        QVERIFY(clickRow(f.list(), "Eleven"));
        f.type("titleEdit", "Eleven edited");
        f.click("okButton");
        QTRY_VERIFY(!f.editor);
        f.s.settings().flush();
        PrivateProfile disk(f.s.settingsPath());
        QCOMPARE(disk.readInt("Bookmarks: Work", "Count", 0), 13);
        QList<QByteArray> titles, types;
        for (int j = 0; j < 13; ++j) {
            titles.append(disk.readString("Bookmarks: Work", "Name" + QByteArray::number(j)));
            types.append(disk.readString("Bookmarks: Work", "Type" + QByteArray::number(j)));
        }
        QVERIFY(titles.contains("No%20server"));
        QVERIFY(titles.contains("Other"));
        QCOMPARE(types.at(titles.indexOf("Eleven%20edited")), QByteArray("1?+"));
    }

    void deletingKeepsEachEntryOnItsOwnBookmark()
    {
        EditorFixture f;
        QVERIFY(clickRow(f.list(), "beta"));
        QVERIFY(clickRow(f.list(), "Same", Qt::ControlModifier));
        QVERIFY(clickRow(f.list(), "Zeta", Qt::ControlModifier));
        f.click("deleteButton");
        QCOMPARE(promptTexts(f.s), QStringList{"Are you sure you want to delete all these bookmarks?"});
        QCOMPARE(f.status(), QString("Deleted 3 items"));
        QCOMPARE(f.editor->windowTitle(), QString("Category: Work, 7 bookmarks"));
        QCOMPARE(f.rows(), QStringList({"delta", "eta", "Gamma", "iota", "Kappa", "Same", "Theta"}));
        QCOMPARE(f.selected(), QStringList{"delta"});   // now where the first deleted one was
        // Every entry still shows its own bookmark: the hosts name them.
        QStringList hosts;
        for (int row = 0; row < 7; ++row) {
            f.list()->selectionModel()->setCurrentIndex(f.list()->model()->index(row, 0),
                                                        QItemSelectionModel::ClearAndSelect);
            hosts.append(f.field("hostEdit")->text() + ' ' + f.field("titleEdit")->text());
        }
        QCOMPARE(hosts, QStringList({"4.example delta", "6.example eta", "2.example Gamma", "8.example iota",
                                     "9.example Kappa", "5.example Same", "7.example Theta"}));
        QVERIFY(f.storedTitles("Work").size() == 10);   // nothing written yet

        // Cancel asks; answered Cancel, the editor stays.
        f.s.prompts.clear();
        f.s.answers.enqueue(MsgAnswer::Cancel);
        f.click("cancelButton");
        QCOMPARE(promptTexts(f.s), QStringList{"Cancelling will cause changes to be ignored"});
        QVERIFY(f.editor->isVisible());
        f.click("okButton");
        QTRY_VERIFY(!f.editor);
        QCOMPARE(f.storedTitles("Work"), QList<QByteArray>({"Gamma", "delta", "Same", "eta", "Theta", "iota", "Kappa"}));
    }

    void movingAsksAgainForTheShownCategory()
    {
        EditorFixture f;
        QVERIFY(clickRow(f.list(), "eta"));
        QVERIFY(clickRow(f.list(), "iota", Qt::ControlModifier));
        auto pick = [](const QString &name) {
            return [name](CCategoryDialog *dialog) {
                QVERIFY(clickRow(dialog->findChild<QListWidget *>("categoryList"), name));
                QTest::mouseClick(dialog->findChild<QPushButton *>("okButton"), Qt::LeftButton);
            };
        };
        // First the shown category: asked again, then Cancel stops it all.
        whenModal<CCategoryDialog>(pick("Work"));
        f.s.answers.enqueue(MsgAnswer::Cancel);
        f.click("moveButton");
        QCOMPARE(promptTexts(f.s), QStringList{"That's the category we're currently using!\nLet's try this again ..."});
        QCOMPARE(f.rows().size(), 10);
        QCOMPARE(f.storedTitles("Home"), QList<QByteArray>{"Hearth"});

        // Then OK to try again, and Home.
        whenModal<CCategoryDialog>([&](CCategoryDialog *dialog) {
            pick("Work")(dialog);
            whenModal<CCategoryDialog>(pick("Home"));
        });
        f.click("moveButton");
        QCOMPARE(f.status(), QString("Moved 2 bookmarks"));
        QCOMPARE(f.storedTitles("Home"), QList<QByteArray>({"Hearth", "eta", "iota"}));   // written at once
        QCOMPARE(f.rows().size(), 8);
        QCOMPARE(f.storedTitles("Work").size(), 10);   // the shown one waits for OK
        QCOMPARE(f.selected(), QStringList{"Gamma"});
        f.click("okButton");
        QTRY_VERIFY(!f.editor);
        QCOMPARE(f.storedTitles("Work").size(), 8);
    }

    void pasting_data()
    {
        QTest::addColumn<QByteArray>("clipboard");
        QTest::addColumn<bool>("openFails");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("added");
        const CBookmark one('0', "First", "/1", "one.example", 70), two('1', "Second", "/2", "two.example", 71);
        QTest::newRow("two item text blocks")
            << itemTextBlock(one) + "\r\n" + itemTextBlock(two) + "\r\n" << false
            << "Copied 2 items from the clipboard" << QStringList({"First", "Second"});
        QTest::newRow("one URL in a sentence") << QByteArray("try <URL=gopher://u.example/0/x> now") << false
                                               << "Copied 1 item from the clipboard" << QStringList{"u.example:70"};
        QTest::newRow("no markers") << QByteArray("Name=Nothing else") << false << "Copied 0 items from the clipboard"
                                    << QStringList{};
        QTest::newRow("URL without a server") << QByteArray("gopher:///0/x") << false
                                              << "Copied 0 items from the clipboard" << QStringList{};
        QTest::newRow("empty clipboard") << QByteArray() << false << "No text available on the clipboard"
                                         << QStringList{};
        QTest::newRow("clipboard cannot be opened") << QByteArray("gopher://u/") << true << "Can't open the clipboard"
                                                    << QStringList{};
    }
    void pasting()
    {
        QFETCH(QByteArray, clipboard);
        QFETCH(bool, openFails);
        QFETCH(QString, status);
        QFETCH(QStringList, added);
        EditorFixture f;
        QVERIFY(f.s.memoryClipboard.open() && f.s.memoryClipboard.setText(clipboard) && f.s.memoryClipboard.close());
        f.s.memoryClipboard.failOpen = openFails;
        QVERIFY(clickRow(f.list(), "Kappa"));
        f.click("pasteButton");
        QCOMPARE(f.status(), status);
        QCOMPARE(f.rows().size(), 10 + added.size());
        QCOMPARE(f.editor->windowTitle(), QString("Category: Work, %1 bookmarks").arg(10 + added.size()));
        QCOMPARE(f.editor->isCategoryChanged(), !added.isEmpty());
        QStringList expected = added;
        expected.append("Kappa");
        expected.sort();
        QCOMPARE(f.selected(), expected);   // pasted ones join the selection
        QVERIFY(f.s.prompts.isEmpty());

        // The fields still belong to Kappa, though entries came in above it.
        f.type("portEdit", "7070");
        f.click("okButton");
        QTRY_VERIFY(!f.editor);
        const CBookmarkArray saved = f.store->loadCategory("Work");
        QCOMPARE(saved.count(), 10 + added.size());
        for (qsizetype i = 0; i < saved.count(); ++i)
            QCOMPARE(saved.at(i).port() == 7070, saved.at(i).title() == "Kappa");
    }

    void copyingFailures_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("message");
        QTest::newRow("open") << "open" << "Couldn't open the clipboard ...\nanother application must have it";
        QTest::newRow("empty") << "empty" << "Couldn't gain control of the clipboard ...";
        QTest::newRow("store") << "set" << "Couldn't store text in the clipboard ...";
        QTest::newRow("close") << "close" << "Couldn't complete the clipboard operation ...";
    }
    void copyingFailures()
    {
        QFETCH(QString, failing);
        QFETCH(QString, message);
        EditorFixture f;
        MemoryClipboard &clipboard = f.s.memoryClipboard;
        clipboard.failOpen = failing == "open";
        clipboard.failEmpty = failing == "empty";
        clipboard.failSet = failing == "set";
        clipboard.failClose = failing == "close";
        QVERIFY(clickRow(f.list(), "Kappa"));
        f.click("copyButton");
        QCOMPARE(promptTexts(f.s), QStringList{message});
        QCOMPARE(f.s.prompts.first().icon, MsgIcon::Exclamation);
        QVERIFY(f.status().isEmpty());
        // The clipboard is not left open.
        if (failing != "close") {
            clipboard.failOpen = false;
            QVERIFY(clipboard.open());
        }
    }

    void fetching_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("how");
        QTest::newRow("stays open, double click") << 0 << "double click";
        QTest::newRow("minimizes, Enter") << 1 << "Enter";
        QTest::newRow("closes and saves, Fetch button") << 2 << "button";
    }
    void fetching()
    {
        QFETCH(int, action);
        QFETCH(QString, how);
        EditorFixture f;
        f.s.settings().writeInt(Sect::Options, Key::BookmarkEditorFetchAction, action);
        // Several selected: Fetch is off.
        QVERIFY(clickRow(f.list(), "Same"));
        QVERIFY(clickRow(f.list(), "Gamma", Qt::ControlModifier));
        QVERIFY(!f.editor->findChild<QPushButton *>("fetchButton")->isEnabled());
        QVERIFY(clickRow(f.list(), "beta"));
        f.click("deleteButton");   // one: not asked
        QVERIFY(f.s.prompts.isEmpty());
        QCOMPARE(f.status(), QString("Deleted 'beta'"));
        if (how == "double click")
            QVERIFY(clickRow(f.list(), "Kappa", {}, true));
        else if (how == "Enter") {
            QVERIFY(clickRow(f.list(), "Kappa"));
            QTest::keyClick(f.list(), Qt::Key_Return);
        } else {
            QVERIFY(clickRow(f.list(), "Kappa"));
            f.click("fetchButton");
        }
        QCOMPARE(f.s.openCalls.size(), 1);
        QCOMPARE(f.s.openCalls[0].url, QByteArray("<URL=gopher://9.example/0/Kappa>"));
        if (action == 2) {
            QTRY_VERIFY(!f.editor);
            QCOMPARE(f.storedTitles("Work").size(), 9);
            return;
        }
        QCOMPARE(f.status(), QString("Fetching 'Kappa'"));
        QCOMPARE(f.editor->isMinimized(), action == 1);
        QCOMPARE(f.storedTitles("Work").size(), 10);
    }

    void aPastedLineBreakInTheSelectorIsRefused()
    {
        // Copied from several lines of text, the field keeps the line end,
        // which would end the request early and send the rest as another.
        EditorFixture f;
        QVERIFY(clickRow(f.list(), "Kappa"));
        QLineEdit *selector = f.field("selectorEdit");
        QTest::mouseClick(selector, Qt::LeftButton);
        QTest::keyClick(selector, Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(QStringLiteral("/a\nEVIL"));
        QTest::keyClick(selector, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(selector->text(), QStringLiteral("/a\nEVIL"));
        const QString refusal =
            QStringLiteral("The selector holds a line break (%0D or %0A), which would split the request in two.");
        f.click("fetchButton");
        f.click("okButton");
        QCOMPARE(promptTexts(f.s), QStringList({refusal, refusal}));
        QVERIFY(f.s.openCalls.isEmpty());
        QVERIFY(f.editor && f.editor->isVisible());
        QCOMPARE(QApplication::focusWidget(), selector);
        QCOMPARE(selector->text(), QStringLiteral("/a\nEVIL"));

        f.type("selectorEdit", "/kappa2");
        f.click("okButton");
        QTRY_VERIFY(!f.editor);
        QCOMPARE(f.s.prompts.size(), 2);
        QCOMPARE(f.store->loadOne("Work", 9)->request(), QByteArray("/kappa2\r\n"));
    }

    void switchingCategoriesSavesFirst()
    {
        EditorFixture f;
        QVERIFY(clickRow(f.list(), "Zeta"));
        f.click("deleteButton");
        QVERIFY(choose(f.categories(), "Home"));
        QCOMPARE(f.storedTitles("Work").size(), 9);
        QCOMPARE(f.editor->editedCategory(), QByteArray("Home"));
        QCOMPARE(f.status(), QString("Loading category 'Home'"));
        QCOMPARE(f.selected(), QStringList{"Hearth"});
        QCOMPARE(f.field("hostEdit")->text(), QString("home.example"));
        QVERIFY(!f.editor->isCategoryChanged());
        f.click("cancelButton");
        QVERIFY(f.s.prompts.isEmpty());
    }

    void theStoreReachesTheOpenEditor()
    {
        EditorFixture f;
        QVERIFY(!CBookmarkEditor::open(f.s, *f.store, nullptr));   // one at a time
        QVERIFY(clickRow(f.list(), "Kappa"));
        f.type("titleEdit", "Kappa edited");

        // Added to the shown category: listed, and saved with the edit.
        QVERIFY(f.store->addBookmark(CBookmark('1', "Added", "/added", "a.example", 70)));
        QCOMPARE(f.selected(), QStringList{"Added"});
        QCOMPARE(f.storedTitles("Work").size(), 11);
        QVERIFY(f.storedTitles("Work").contains("Kappa edited"));

        QVERIFY(f.store->renameCategory("Work", "Office"));
        QCOMPARE(f.editor->windowTitle(), QString("Category: Office, 11 bookmarks"));
        QCOMPARE(f.categories()->currentText(), QString("Office"));
        QVERIFY(!f.store->deleteCategory("Office"));

        // The store going away closes the editor without a word.
        QVERIFY(clickRow(f.list(), "Zeta"));
        f.click("deleteButton");
        f.s.prompts.clear();
        f.store.reset();
        QTRY_VERIFY(!f.editor);
        QVERIFY(f.s.prompts.isEmpty());
        QCOMPARE(CBookmarkStore(f.s).loadTitles("Office").size(), 11);
    }
};

QTEST_MAIN(TestBookmarkEditor)
#include "tst_bookmarkeditor.moc"
