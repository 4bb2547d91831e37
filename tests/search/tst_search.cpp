// The index-search window: the request built from the index selector and
// the words, the result item it opens, the words remembered for the next
// window, and the form's Search button as a user works it.
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>

#include "core/commandids.h"
#include "core/itemurl.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "services/model/searchtext.h"
#include "services/view/searchview.h"
#include "tests/support/testservices.h"

namespace {
// Records the items open-item is given.
struct Opened {
    QList<CBookmark> items;
    explicit Opened(TestServices &services)
    {
        services.opener = [this](CBookmark &item, int, int, const UploadRecord &) {
            items.append(item);
            return nullptr;
        };
    }
};
} // namespace

class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void requestLine_data();
    void requestLine();
    void searchOpensADirectoryOfTheResults();
    void emptyWordsSearchNothing();
    void lastWordsComeBackInANewWindow();
    void formEnablesSearchOnlyWithWords();
};

void TestSearch::requestLine_data()
{
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("plain index") << QByteArray("/find\r\n") << QByteArray("/find\tgopher clients\r\n");
    QTest::newRow("Gopher+ suffix stays after the words")
        << QByteArray("/find\t+\r\n") << QByteArray("/find\tgopher clients\t+\r\n");
    QTest::newRow("empty selector") << QByteArray("\r\n") << QByteArray("\tgopher clients\r\n");
    QTest::newRow("cut at the first line end") << QByteArray("/find\nrest\r\n") << QByteArray("/find\tgopher clients\r\n");
}

void TestSearch::requestLine()
{
    QFETCH(QByteArray, selector);
    QFETCH(QByteArray, request);
    const CBookmark results = searchResults(CBookmark('7', "Find", selector, "127.0.0.1", 70), "gopher clients");
    QCOMPARE(results.request(), request);
    QCOMPARE(results.title(), QByteArray("Find : gopher clients"));
}

void TestSearch::searchOpensADirectoryOfTheResults()
{
    TestServices s;
    Opened opened(s);
    CSearchText doc(s);
    CBookmark index('7', "Veronica", "/find\t+", "127.0.0.1", 7070);
    index.setGopherPlus(true);
    QVERIFY(doc.OpenItem(index));
    QCOMPARE(doc.title(), QStringLiteral("Veronica"));
    QVERIFY(s.windows.contains(itemUrl(index)));
    QVERIFY(!doc.isBusy());   // nothing is fetched for the index itself

    doc.setSearchText(QStringLiteral("gopher clients"));
    QVERIFY(doc.onCommand(Cmd::FetchItem));
    doc.setSearchText(QStringLiteral("caf\u00e9"));
    doc.Submit();
    QCOMPARE(opened.items.size(), 2);
    const CBookmark &first = opened.items[0];
    QCOMPARE(first.type(), '1');
    QCOMPARE(first.title(), QByteArray("Veronica : gopher clients"));
    QCOMPARE(first.request(), QByteArray("/find\tgopher clients\t+\r\n"));
    QCOMPARE(first.host(), QByteArray("127.0.0.1"));
    QCOMPARE(first.port(), quint16(7070));
    QVERIFY(!first.isGopherPlus());
    QCOMPARE(first.parentUrl(), itemUrl(index));
    QCOMPARE(opened.items[1].title(), QByteArray("Veronica : caf\xc3\xa9"));
    QCOMPARE(s.openCalls[1].kind, int(OpenKind::Plain));
    // The search window stays as it was.
    QCOMPARE(doc.title(), QStringLiteral("Veronica"));
}

void TestSearch::emptyWordsSearchNothing()
{
    TestServices s;
    Opened opened(s);
    SettingsAccess(s.settings()).writeText(Sect::Search, Key::SearchText, QByteArray("kept"));
    CSearchText doc(s);
    doc.OpenItem(CBookmark('7', "Index", "/find", "127.0.0.1", 7070));
    doc.setSearchText(QString());
    doc.Submit();
    QVERIFY(opened.items.isEmpty());
    QCOMPARE(SettingsAccess(s.settings()).readText(Sect::Search, Key::SearchText), QByteArray("kept"));
}

void TestSearch::lastWordsComeBackInANewWindow()
{
    TestServices s;
    Opened opened(s);
    {
        CSearchText doc(s);
        QCOMPARE(doc.searchText(), QString());
        doc.OpenItem(CBookmark('7', "Index", "/find", "127.0.0.1", 7070));
        doc.setSearchText(QStringLiteral("first words"));
        doc.Submit();
    }
    CSearchText next(s);
    QCOMPARE(next.searchText(), QStringLiteral("first words"));
    QCOMPARE(SettingsAccess(s.settings()).readText(Sect::Search, Key::SearchText), QByteArray("first words"));
}

void TestSearch::formEnablesSearchOnlyWithWords()
{
    TestServices s;
    Opened opened(s);
    CSearchText doc(s);
    doc.OpenItem(CBookmark('7', "Index", "/find", "127.0.0.1", 7070));
    CSearchView view(&doc);
    view.documentChanged(&doc, EverythingChanged{});
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.wordsEdit()->text().isEmpty());
    QVERIFY(!view.searchButton()->isEnabled());
    QTest::mouseClick(view.searchButton(), Qt::LeftButton);
    QTest::keyClick(view.wordsEdit(), Qt::Key_Return);
    QVERIFY(opened.items.isEmpty());

    QTest::keyClick(view.wordsEdit(), 'g');
    QVERIFY(view.searchButton()->isEnabled());
    QTest::keyClick(view.wordsEdit(), Qt::Key_Backspace);
    QVERIFY(!view.searchButton()->isEnabled());

    QTest::keyClicks(view.wordsEdit(), QStringLiteral("gopher"));
    QTest::mouseClick(view.searchButton(), Qt::LeftButton);
    QTest::keyClicks(view.wordsEdit(), QStringLiteral(" clients"));
    QTest::keyClick(view.wordsEdit(), Qt::Key_Return);
    QCOMPARE(opened.items.size(), 2);
    QCOMPARE(opened.items[0].request(), QByteArray("/find\tgopher\r\n"));
    QCOMPARE(opened.items[1].request(), QByteArray("/find\tgopher clients\r\n"));
    QCOMPARE(doc.searchText(), QStringLiteral("gopher clients"));

    // A new window offers the words, with the Search button ready for Enter.
    CSearchText again(s);
    again.OpenItem(CBookmark('7', "Index", "/other", "127.0.0.1", 7070));
    CSearchView second(&again);
    second.documentChanged(&again, EverythingChanged{});
    second.show();
    QVERIFY(QTest::qWaitForWindowActive(&second));
    QCOMPARE(second.wordsEdit()->text(), QStringLiteral("gopher clients"));
    QVERIFY(second.searchButton()->hasFocus());
    QTest::keyClick(second.searchButton(), Qt::Key_Return);
    QCOMPARE(opened.items.size(), 3);
    QCOMPARE(opened.items[2].request(), QByteArray("/other\tgopher clients\r\n"));
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
