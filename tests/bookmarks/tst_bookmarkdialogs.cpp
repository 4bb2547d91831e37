// The category dialog and the quick-fetch dialog, driven with the mouse and
// the keyboard: every refusal and question, the default selector, the
// result each mode hands back, and the quick-fetch layout as it is resized.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "bookmarks/model/bookmarkstore.h"
#include "bookmarks/view/categorydialog.h"
#include "bookmarks/view/quickfetchdialog.h"
#include "core/settingkeys.h"
#include "platform/profile.h"
#include "resources/stringtable.h"
#include "tests/support/testservices.h"

namespace {

class FakeEditor : public CBookmarkEditorLink {
public:
    explicit FakeEditor(QByteArray category) : category(std::move(category)) {}
    QByteArray editedCategory() const override { return category; }
    void addBookmarkToEdited(const CBookmark &) override {}
    void editedCategoryRenamed(const QByteArray &newName) override { category = newName; }
    void closeForStoreShutdown() override {}
    QByteArray category;
};

QStringList rowsOf(QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->item(i)->text());
    return rows;
}

void clickRow(QListWidget *list, const QString &text, bool twice = false)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The category dialog shown, as the user meets it.
struct CategoryFixture {
    TestServices s;
    std::unique_ptr<CBookmarkStore> store;
    std::unique_ptr<CCategoryDialog> dialog;

    explicit CategoryFixture(const QByteArray &defaultName = {}, CCategoryDialog::Mode mode = CCategoryDialog::Mode::Select)
    {
        store = std::make_unique<CBookmarkStore>(s);
        for (const char *name : {"Work", "home", "Old"})
            store->createCategory(name);
        store->setDefaultCategory(defaultName);
        open(mode);
    }
    void open(CCategoryDialog::Mode mode = CCategoryDialog::Mode::Select)
    {
        dialog = std::make_unique<CCategoryDialog>(s, *store, mode, nullptr);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }
    QLineEdit *name() const { return dialog->findChild<QLineEdit *>("nameEdit"); }
    QListWidget *list() const { return dialog->findChild<QListWidget *>("categoryList"); }
    QComboBox *defaults() const { return dialog->findChild<QComboBox *>("defaultCombo"); }
    void click(const char *button) const
    {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    }
    void type(const QString &text) const
    {
        name()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(name(), Qt::Key_Backspace);
        else
            QTest::keyClicks(name(), text);
    }
    QString selected() const
    {
        const QList<QListWidgetItem *> items = list()->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    }
    // Opens the default selector and picks a row of it.
    void chooseDefault(const QString &text) const
    {
        QComboBox *combo = defaults();
        combo->showPopup();
        const int row = combo->findText(text);
        QVERIFY2(row >= 0, qPrintable(text));
        QAbstractItemView *view = combo->view();
        view->setCurrentIndex(combo->model()->index(row, 0));
        QTest::keyClick(view, Qt::Key_Return);
    }
};

} // namespace

class TestBookmarkDialogs : public QObject {
    Q_OBJECT
private slots:
    void categoryMessages_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::addColumn<bool>("stillOpen");
        const QStringList all{"home", "Old", "Work"};
        const QString enterName = "Please enter a new name";
        const QString selectOne = "Please select a category from the list";
        using S = QStringList;
        using A = QList<int>;

        QTest::newRow("create without a name") << S{"click createButton"} << A{} << S{enterName} << all << true;
        QTest::newRow("create a listed name")
            << S{"type home", "click createButton"} << A{} << S{"That category already exists.  Please try again!"}
            << all << true;
        QTest::newRow("create a listed name in another case")
            << S{"type HOME", "click createButton"} << A{} << S{"That category already exists.  Please try again!"}
            << all << true;
        QTest::newRow("create a name the file cannot hold")
            << S{"type Trailing ", "click createButton"} << A{} << S{"Sorry, that category name can't be used!"}
            << all << true;
        QTest::newRow("create lists and picks the new one")
            << S{"type Music", "click createButton"} << A{} << S{} << S{"home", "Music", "Old", "Work"} << true;
        QTest::newRow("rename without a name")
            << S{"pick Old", "type ", "click renameButton"} << A{} << S{enterName} << all << true;
        QTest::newRow("rename with nothing picked")
            << S{"type New", "click renameButton"} << A{} << S{selectOne} << all << true;
        QTest::newRow("rename to its own name") << S{"pick Old", "click renameButton"} << A{} << S{enterName} << all
                                                << true;
        QTest::newRow("rename onto another category")
            << S{"pick Old", "type WORK", "click renameButton"} << A{} << S{"Sorry, that category already exists!"}
            << all << true;
        QTest::newRow("rename to another case of itself")
            << S{"pick Old", "type OLD", "click renameButton"} << A{} << S{} << S{"home", "OLD", "Work"} << true;
        QTest::newRow("delete with nothing picked") << S{"click deleteButton"} << A{} << S{selectOne} << all << true;
        QTest::newRow("delete asked and cancelled")
            << S{"pick Old", "click deleteButton"} << A{MsgAnswer::Cancel} << S{"Are you sure you want to delete 'Old'?"}
            << all << true;
        QTest::newRow("delete the category the editor shows")
            << S{"editor home", "pick home", "click deleteButton"} << A{MsgAnswer::Ok}
            << S{"Are you sure you want to delete 'home'?", "Sorry, that category is in use!"} << all << true;
        QTest::newRow("OK with a new name, answered No")
            << S{"type Travel", "click okButton"} << A{MsgAnswer::No}
            << S{"Do you wish to create the category 'Travel'?"} << all << true;
        QTest::newRow("OK with nothing picked") << S{"click okButton"} << A{} << S{selectOne} << all << true;
        QTest::newRow("help leaves the dialog open") << S{"click helpButton"} << A{} << S{} << all << true;
    }
    void categoryMessages()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, prompts);
        QFETCH(QStringList, rowsAfter);
        QFETCH(bool, stillOpen);
        CategoryFixture f;
        FakeEditor editor("");
        for (int answer : answers)
            f.s.answers.enqueue(answer);
        for (const QString &step : steps) {
            const QString verb = step.section(' ', 0, 0), arg = step.section(' ', 1);
            if (verb == "click")
                f.click(qPrintable(arg));
            else if (verb == "type")
                f.type(arg);
            else if (verb == "pick")
                clickRow(f.list(), arg);
            else if (verb == "editor") {
                editor.category = arg.toUtf8();
                f.store->setEditor(&editor);
            }
        }
        QCOMPARE(promptTexts(f.s), prompts);
        QCOMPARE(f.s.helpShown, steps.contains("click helpButton")
                                    ? QList<int>{helpContextForDialog(CCategoryDialog::DialogId)} : QList<int>{});
        QCOMPARE(rowsOf(f.list()), rowsAfter);
        QCOMPARE(f.dialog->isVisible(), stillOpen);
        QStringList stored;
        for (const QByteArray &name : f.store->categoryNames())
            stored.append(QString::fromUtf8(name));
        stored.sort(Qt::CaseInsensitive);
        QCOMPARE(stored, rowsAfter);
        f.store->setEditor(nullptr);
    }

    void openingShowsTheDefault_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("defaultName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("selector");
        QTest::newRow("save mode, no default") << int(CCategoryDialog::Mode::Save) << QByteArray()
                                               << "Select category to save bookmark in" << "" << "<no default category>";
        QTest::newRow("edit mode, default in another case")
            << int(CCategoryDialog::Mode::Edit) << QByteArray("HOME") << "Select category to edit" << "home" << "HOME";
        QTest::newRow("select mode") << int(CCategoryDialog::Mode::Select) << QByteArray("Work") << "Select category"
                                     << "Work" << "Work";
    }
    void openingShowsTheDefault()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, defaultName);
        QFETCH(QString, title);
        QFETCH(QString, selected);
        QFETCH(QString, selector);
        CategoryFixture f(defaultName, CCategoryDialog::Mode(mode));
        QCOMPARE(f.dialog->windowTitle(), title);
        QCOMPARE(f.selected(), selected);
        QCOMPARE(f.defaults()->currentText(), selector);
        QCOMPARE(f.name()->text(), QString());
        QCOMPARE(rowsOf(f.list()), QStringList({"home", "Old", "Work"}));
    }

    void okHandsBackACategory_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QStringList>("prompts");
        QTest::newRow("the default, untouched") << QStringList{} << QByteArray("Work") << QStringList{};
        QTest::newRow("a picked entry") << QStringList{"pick Old"} << QByteArray("Old") << QStringList{};
        QTest::newRow("a double-clicked entry") << QStringList{"double Old"} << QByteArray("Old") << QStringList{};
        QTest::newRow("an existing name typed") << QStringList{"type Old"} << QByteArray("Old") << QStringList{};
        QTest::newRow("an existing name in another case")
            << QStringList{"type HOME"} << QByteArray("home") << QStringList{};
        QTest::newRow("a new name, answered Yes")
            << QStringList{"type Travel"} << QByteArray("Travel")
            << QStringList{"Do you wish to create the category 'Travel'?"};
    }
    void okHandsBackACategory()
    {
        QFETCH(QStringList, steps);
        QFETCH(QByteArray, result);
        QFETCH(QStringList, prompts);
        CategoryFixture f("Work");
        bool doubleClicked = false;
        for (const QString &step : steps) {
            const QString verb = step.section(' ', 0, 0), arg = step.section(' ', 1);
            if (verb == "pick" || verb == "double")
                clickRow(f.list(), arg, doubleClicked = verb == "double");
            else
                f.type(arg);
        }
        if (!doubleClicked)
            QTest::keyClick(f.name(), Qt::Key_Return);
        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(f.dialog->result(), result);
        QCOMPARE(promptTexts(f.s), prompts);
        QVERIFY(f.store->hasCategory(result));
        // A name created on OK is a category, though the list never showed it.
        QCOMPARE(f.list()->findItems(QString::fromUtf8(result), Qt::MatchExactly).isEmpty(), result == "Travel");
    }

    void deletingMovesThePick()
    {
        CategoryFixture f;
        clickRow(f.list(), "Work");
        f.click("deleteButton");
        QCOMPARE(f.selected(), QString("Old"));   // the last entry went: the new last
        QCOMPARE(f.name()->text(), QString("Old"));
        clickRow(f.list(), "home");
        f.click("deleteButton");
        QCOMPARE(f.selected(), QString("Old"));   // the same place
        f.click("deleteButton");
        QCOMPARE(f.list()->count(), 0);
        QCOMPARE(f.name()->text(), QString());
        QVERIFY(f.store->categoryNames().isEmpty());
    }

    void theDefaultSelector()
    {
        CategoryFixture f("Work");
        // Deleting the default, then OK, leaves no default.
        clickRow(f.list(), "Work");
        f.click("deleteButton");
        QCOMPARE(f.defaults()->currentText(), QString("<no default category>"));
        f.click("okButton");
        QCOMPARE(f.s.settings().readString(Sect::DefaultCategory, "Category", "missing"), QByteArray());

        // Choosing a default picks it out in the list too; OK writes it.
        f.open();
        f.chooseDefault("home");
        QCOMPARE(f.selected(), QString("home"));
        QCOMPARE(f.name()->text(), QString("home"));
        QCOMPARE(f.defaults()->itemText(0), QString("<no default category>"));
        QCOMPARE(f.defaults()->count(), 3);
        f.click("okButton");
        QCOMPARE(f.store->defaultCategory(), QByteArray("home"));

        // A renamed default follows its new name.
        f.open();
        clickRow(f.list(), "home");
        f.type("House");
        f.click("renameButton");
        QCOMPARE(f.defaults()->currentText(), QString("House"));
        f.click("okButton");
        QCOMPARE(f.store->defaultCategory(), QByteArray("House"));

        // "<no default category>" clears it; Cancel would have kept it.
        f.open();
        f.chooseDefault("<no default category>");
        f.click("cancelButton");
        QCOMPARE(f.store->defaultCategory(), QByteArray("House"));
        f.open();
        f.chooseDefault("<no default category>");
        f.click("okButton");
        QCOMPARE(f.store->defaultCategory(), QByteArray());
    }

    void quickFetchOpensAStoredBookmark()
    {
        TestServices s;
        CBookmarkStore store(s);
        store.createCategory("Work");
        store.createCategory("Home");
        CBookmarkArray home;
        home.add(CBookmark('0', "zeta", "/z", "z.example", 70));
        home.add(CBookmark('1', "Alpha", "/a", "a.example", 7070));
        home.add(CBookmark('0', "beta", "/b", "b.example", 70));
        store.saveCategory("Home", home);
        store.setDefaultCategory("HOME");

        CQuickFetchDialog dialog(s, store, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *categories = dialog.findChild<QListWidget *>("categoryList");
        auto *titles = dialog.findChild<QListWidget *>("bookmarkList");
        QCOMPARE(rowsOf(categories), QStringList({"Home", "Work"}));
        QCOMPARE(dialog.listedCategory(), QByteArray("Home"));
        QCOMPARE(rowsOf(titles), QStringList({"Alpha", "beta", "zeta"}));
        QCOMPARE(titles->currentItem()->text(), QString("Alpha"));

        clickRow(categories, "Work");
        QCOMPARE(titles->count(), 0);
        clickRow(categories, "Home");
        clickRow(titles, "zeta", true);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(s.openCalls.size(), 1);
        QCOMPARE(s.openCalls[0].url, QByteArray("<URL=gopher://z.example/0/z>"));
        QCOMPARE(s.openCalls[0].kind, int(OpenKind::Plain));

        // A title whose bookmark has no server opens nothing and closes.
        s.settings().writeString("Bookmarks: Home", "Host0", "");
        CQuickFetchDialog again(s, store, nullptr);
        again.show();
        auto *againTitles = again.findChild<QListWidget *>("bookmarkList");
        againTitles->setCurrentItem(againTitles->findItems("zeta", Qt::MatchExactly).first());
        QTest::keyClick(againTitles, Qt::Key_Return);
        QVERIFY(!again.isVisible());
        QCOMPARE(s.openCalls.size(), 1);
    }

    void quickFetchLayout()
    {
        QuickFetchLayout at;
        at.margin = 8;
        at.categories = QRect(8, 30, 150, 200);
        at.bookmarks = QRect(166, 30, 250, 200);
        at.ok = at.cancel = at.help = QRect(0, 0, 80, 26);
        const QuickFetchLayout wide = at.arranged(QSize(700, 400));
        QCOMPARE(wide.categories, QRect(8, 30, 150, 400 - 16 - 26 - 30));
        QCOMPARE(wide.bookmarks, QRect(166, 30, 700 - 8 - 166, 400 - 16 - 26 - 30));
        QCOMPARE(wide.ok, QRect((700 - 16 - 240) / 2, 400 - 8 - 26, 80, 26));
        QCOMPARE(wide.cancel.left(), wide.ok.left() + 88);
        QCOMPARE(wide.help.left(), wide.ok.left() + 176);
        QCOMPARE(wide.help.top(), wide.ok.top());

        // The real dialog made wider: only the bookmarks list grows, and the
        // buttons stay centred.
        TestServices s;
        CBookmarkStore store(s);
        CQuickFetchDialog dialog(s, store, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *categories = dialog.findChild<QListWidget *>("categoryList");
        auto *titles = dialog.findChild<QListWidget *>("bookmarkList");
        const QRect before = categories->geometry(), titlesBefore = titles->geometry();
        dialog.resize(dialog.width() + 200, dialog.height());
        QTRY_COMPARE(titles->width(), titlesBefore.width() + 200);
        QCOMPARE(categories->geometry(), before);
        QCOMPARE(titles->height(), titlesBefore.height());
        const auto *ok = dialog.findChild<QPushButton *>("okButton");
        const auto *help = dialog.findChild<QPushButton *>("helpButton");
        QVERIFY(qAbs(ok->geometry().left() - (dialog.width() - help->geometry().right() - 1)) <= 1);
    }
};

QTEST_MAIN(TestBookmarkDialogs)
#include "tst_bookmarkdialogs.moc"
