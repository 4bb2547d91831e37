#include <QTest>

#include "core/bookmark.h"

namespace {
QByteArray letter(const CBookmark &item) { return QByteArray(1, item.type()); }
}

class TestBookmark : public QObject {
    Q_OBJECT
private slots:
    void menuLine_data();
    void menuLine();
    void menuLineOfOneMegabyte();
    void menuLineFieldsWhereverTheTabsFall();
    void menuLineNeverCarriesNewFlagBits();
    void fromFields_data();
    void fromFields();
    void emptyItem();
    void copyIntoKeepsListsUnlessSourceHasThem_data();
    void copyIntoKeepsListsUnlessSourceHasThem();
    void copyIntoCopiesEveryScalar();
    void flagsAreIndependent();
    void selectorKeptApartFromItsSuffix_data();
    void selectorKeptApartFromItsSuffix();
};

void TestBookmark::menuLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("gopherPlus");
    QTest::addColumn<bool>("ask");

    const QByteArray about("0About this server\t/about\tgopher.example\t70");
    QTest::newRow("four fields") << about << QByteArray("0") << QByteArray("About this server")
                                 << QByteArray("/about\r\n") << QByteArray("gopher.example") << 70 << false << false;
    QTest::newRow("fifth field plus") << about + "\t+" << QByteArray("0") << QByteArray("About this server")
                                      << QByteArray("/about\r\n") << QByteArray("gopher.example") << 70 << true << false;
    QTest::newRow("fifth field question mark") << about + "\t?" << QByteArray("0") << QByteArray("About this server")
                                               << QByteArray("/about\r\n") << QByteArray("gopher.example") << 70 << true << true;
    QTest::newRow("question mark inside fifth field") << about + "\tx?y" << QByteArray("0") << QByteArray("About this server")
                                                      << QByteArray("/about\r\n") << QByteArray("gopher.example") << 70 << true << true;
    QTest::newRow("text after a fifth TAB ignored") << about + "\t\t+?" << QByteArray("0") << QByteArray("About this server")
                                                    << QByteArray("/about\r\n") << QByteArray("gopher.example") << 70 << false << false;
    QTest::newRow("more than five fields") << about + "\t+\t?\textra" << QByteArray("0") << QByteArray("About this server")
                                           << QByteArray("/about\r\n") << QByteArray("gopher.example") << 70 << true << false;

    QTest::newRow("telnet without selector or port") << QByteArray("8Login\t\tbbs.example\t") << QByteArray("8") << QByteArray("Login")
                                                     << QByteArray("\r\n") << QByteArray("bbs.example") << 23 << false << false;
    QTest::newRow("3270 with port 0") << QByteArray("TMainframe\t\tibm.example\t0") << QByteArray("T") << QByteArray("Mainframe")
                                      << QByteArray("\r\n") << QByteArray("ibm.example") << 23 << false << false;
    QTest::newRow("telnet with its own port") << QByteArray("8Login\t\tbbs.example\t2323") << QByteArray("8") << QByteArray("Login")
                                              << QByteArray("\r\n") << QByteArray("bbs.example") << 2323 << false << false;
    QTest::newRow("port 0 is an error item") << QByteArray("1Dir\t/d\thost\t0") << QByteArray("3") << QByteArray("Dir")
                                             << QByteArray("/d\r\n") << QByteArray("host") << 0 << false << false;
    QTest::newRow("error line") << QByteArray("3Gone away\t\terror.host\t0") << QByteArray("3") << QByteArray("Gone away")
                                << QByteArray("\r\n") << QByteArray("error.host") << 0 << false << false;
    QTest::newRow("no TAB at all") << QByteArray("0Just a note") << QByteArray("3") << QByteArray("Just a note")
                                   << QByteArray("\r\n") << QByteArray("error") << 0 << false << false;
    QTest::newRow("information line keeps its type at port 0")
        << QByteArray("iWelcome\tfake\t(NULL)\t0") << QByteArray("i") << QByteArray("Welcome") << QByteArray("fake\r\n")
        << QByteArray("(null)") << 0 << false << false;
    QTest::newRow("information line without fields") << QByteArray("iJust a note") << QByteArray("i")
                                                     << QByteArray("Just a note") << QByteArray("\r\n")
                                                     << QByteArray("error") << 0 << false << false;
    QTest::newRow("empty line") << QByteArray() << QByteArray("3") << QByteArray("<missing title>")
                                << QByteArray("\r\n") << QByteArray("error") << 0 << false << false;
    QTest::newRow("leading TAB") << QByteArray("\t/sel\thost\t70") << QByteArray("!") << QByteArray("<missing title>")
                                 << QByteArray("/sel\r\n") << QByteArray("host") << 70 << false << false;
    QTest::newRow("unknown letter is the type") << QByteArray("xFoo\t/s\thost\t70") << QByteArray("x") << QByteArray("Foo")
                                                  << QByteArray("/s\r\n") << QByteArray("host") << 70 << false << false;
    QTest::newRow("lower-case t is not 3270") << QByteArray("tFoo\t/s\thost\t70") << QByteArray("t") << QByteArray("Foo")
                                              << QByteArray("/s\r\n") << QByteArray("host") << 70 << false << false;
    QTest::newRow("type letter alone") << QByteArray("0\t/s\thost\t70") << QByteArray("0") << QByteArray()
                                       << QByteArray("/s\r\n") << QByteArray("host") << 70 << false << false;
    QTest::newRow("host in capitals") << QByteArray("1Dir\t/d\tGopher.EXAMPLE.Org\t70") << QByteArray("1") << QByteArray("Dir")
                                      << QByteArray("/d\r\n") << QByteArray("gopher.example.org") << 70 << false << false;
    QTest::newRow("host with UTF-8 bytes") << QByteArray("1Dir\t/d\tH\xc3\x96ST\t70") << QByteArray("1") << QByteArray("Dir")
                                           << QByteArray("/d\r\n") << QByteArray("h\xc3\x96st") << 70 << false << false;
    QTest::newRow("selector with CR LF not doubled") << QByteArray("0A\t/a\r\n\thost\t70") << QByteArray("0") << QByteArray("A")
                                                     << QByteArray("/a\r\n") << QByteArray("host") << 70 << false << false;
    QTest::newRow("port followed by letters") << QByteArray("0A\t/a\thost\t70abc") << QByteArray("0") << QByteArray("A")
                                              << QByteArray("/a\r\n") << QByteArray("host") << 70 << false << false;
    // A port out of range must not wrap round to some other service.
    QTest::newRow("port 65535 kept") << QByteArray("0A\t/a\thost\t65535") << QByteArray("0") << QByteArray("A")
                                     << QByteArray("/a\r\n") << QByteArray("host") << 65535 << false << false;
    QTest::newRow("port 65536 refused") << QByteArray("0A\t/a\thost\t65536") << QByteArray("3") << QByteArray("A")
                                        << QByteArray("/a\r\n") << QByteArray("host") << 0 << false << false;
    QTest::newRow("port 99999 refused, not 34463") << QByteArray("1A\t/a\thost\t99999") << QByteArray("3") << QByteArray("A")
                                                   << QByteArray("/a\r\n") << QByteArray("host") << 0 << false << false;
    QTest::newRow("huge port refused") << QByteArray("0A\t/a\thost\t99999999999999999999") << QByteArray("3") << QByteArray("A")
                                       << QByteArray("/a\r\n") << QByteArray("host") << 0 << false << false;
    QTest::newRow("telnet line with a huge port refused") << QByteArray("8A\t\thost\t70000") << QByteArray("3") << QByteArray("A")
                                                          << QByteArray("\r\n") << QByteArray("host") << 0 << false << false;
    QTest::newRow("fields ending in CR only") << QByteArray("0A\r\t/a\r\thost\r\t70\r") << QByteArray("0") << QByteArray("A\r")
                                              << QByteArray("/a\r\r\n") << QByteArray("host\r") << 70 << false << false;
    QTest::newRow("empty host") << QByteArray("0A\t/a\t\t70") << QByteArray("0") << QByteArray("A")
                                << QByteArray("/a\r\n") << QByteArray("error") << 70 << false << false;
    QTest::newRow("Gopher+ internal letter") << QByteArray("$Info\t/i\thost\t70") << QByteArray("$") << QByteArray("Info")
                                             << QByteArray("/i\r\n") << QByteArray("host") << 70 << false << false;
}

void TestBookmark::menuLine()
{
    QFETCH(QByteArray, line);
    const CBookmark item = CBookmark::fromMenuLine(line);
    QTEST(letter(item), "type");
    QTEST(item.title(), "title");
    QTEST(item.request(), "selector");
    QTEST(item.host(), "host");
    QTEST(int(item.port()), "port");
    QTEST(item.isGopherPlus(), "gopherPlus");
    QTEST(item.isAsk(), "ask");
    QCOMPARE(item.expectedSize(), 0u);
}

void TestBookmark::menuLineOfOneMegabyte()
{
    const QByteArray title(1 << 20, 'a');
    const CBookmark item = CBookmark::fromMenuLine("0" + title + "\t/big\thost\t70");
    QCOMPARE(item.title(), title);
    QCOMPARE(item.request(), QByteArray("/big\r\n"));

    // One field with no TAB: everything is the title, and the item is an error.
    const CBookmark bare = CBookmark::fromMenuLine(title);
    QCOMPARE(letter(bare), QByteArray("3"));
    QCOMPARE(bare.title(), title);
}

// The fields are found 16 bytes a step, then byte by byte: every TAB must be
// found where it falls, in a step, on a step's edge or in the tail.
void TestBookmark::menuLineFieldsWhereverTheTabsFall()
{
    for (int titleLength = 0; titleLength <= 40; ++titleLength) {
        for (int selectorLength = 0; selectorLength <= 18; selectorLength += 3) {
            const QByteArray title(titleLength, 'a');
            const QByteArray selector = "/" + QByteArray(selectorLength, 'b');
            const QByteArray line = "1" + title + "\t" + selector + "\tHost.Example\t7070\t+\t?\textra";
            const QByteArray where = "title " + QByteArray::number(titleLength) + ", selector "
                                     + QByteArray::number(selectorLength);
            const CBookmark::MenuLineFields f = CBookmark::menuLineFields(line);
            QVERIFY2(f.title == title && f.selector == selector && f.host == "Host.Example" && f.port == 7070,
                     where.constData());
            // The mark is the fifth field's; the "?" after it is not.
            QVERIFY2(f.type == '1' && f.flags == CBookmark::GopherPlusFlag, where.constData());
            // Cut after each TAB in turn: the fields there are the last ones.
            const CBookmark cut = CBookmark::fromMenuLine(line.first(1 + titleLength + 1 + selector.size()));
            QVERIFY2(cut.title() == title && cut.request() == selector + "\r\n" && cut.host() == "error",
                     where.constData());
        }
    }
    // More TABs than fields inside one step.
    const CBookmark::MenuLineFields many = CBookmark::menuLineFields("0\t\t\t\t\t?\t+\t\t\t");
    QCOMPARE(many.title.toByteArray(), QByteArray());
    QCOMPARE(many.host.toByteArray(), QByteArray("error"));
    QCOMPARE(many.flags, quint8(0));
}

void TestBookmark::menuLineNeverCarriesNewFlagBits()
{
    const CBookmark item = CBookmark::fromMenuLine("0A\t/a\thost\t70\t+?!$*");
    QCOMPARE(item.flags(), quint8(CBookmark::GopherPlusFlag | CBookmark::AskFlag));
}

void TestBookmark::fromFields_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("wantTitle");
    QTest::addColumn<QByteArray>("wantSelector");
    QTest::addColumn<QByteArray>("wantHost");

    QTest::newRow("given values") << QByteArray("Home") << QByteArray("/") << QByteArray("gopher.example") << 70
                                  << QByteArray("Home") << QByteArray("/\r\n") << QByteArray("gopher.example");
    QTest::newRow("empty title is host and port") << QByteArray() << QByteArray() << QByteArray("Gopher.Example") << 7070
                                                  << QByteArray("gopher.example:7070") << QByteArray("\r\n") << QByteArray("gopher.example");
    QTest::newRow("selector ending in CR LF") << QByteArray("T") << QByteArray("/a\r\n") << QByteArray("h") << 70
                                              << QByteArray("T") << QByteArray("/a\r\n") << QByteArray("h");
    QTest::newRow("data block after the CR LF kept") << QByteArray("T") << QByteArray("/a\t+\t1\r\nfield\r\n.") << QByteArray("h") << 70
                                                     << QByteArray("T") << QByteArray("/a\t+\t1\r\nfield\r\n.") << QByteArray("h");
    QTest::newRow("lone CR is not a line end") << QByteArray("T") << QByteArray("/a\r") << QByteArray("h") << 70
                                               << QByteArray("T") << QByteArray("/a\r\r\n") << QByteArray("h");
    QTest::newRow("port 0 in the default title") << QByteArray() << QByteArray("/") << QByteArray("h") << 0
                                                 << QByteArray("h:0") << QByteArray("/\r\n") << QByteArray("h");
}

void TestBookmark::fromFields()
{
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, selector);
    QFETCH(QByteArray, host);
    QFETCH(int, port);
    const CBookmark item('1', title, selector, host, quint16(port));
    QTEST(item.title(), "wantTitle");
    QTEST(item.request(), "wantSelector");
    QTEST(item.host(), "wantHost");
    QCOMPARE(int(item.port()), port);
    QCOMPARE(letter(item), QByteArray("1"));
    QCOMPARE(item.flags(), quint8(0));
    QCOMPARE(item.expectedSize(), 0u);
}

void TestBookmark::emptyItem()
{
    const CBookmark item;
    QVERIFY(item.host().isEmpty());
    QVERIFY(item.request().isEmpty());
    QVERIFY(item.title().isEmpty());
    QCOMPARE(int(item.type()), 0);
    QCOMPARE(int(item.port()), 0);
    QCOMPARE(item.flags(), quint8(0));
    QVERIFY(item.viewLines().isEmpty());
    QVERIFY(item.askLines().isEmpty());
}

void TestBookmark::copyIntoKeepsListsUnlessSourceHasThem_data()
{
    QTest::addColumn<QList<QByteArray>>("sourceViews");
    QTest::addColumn<QList<QByteArray>>("sourceAsks");
    QTest::addColumn<QList<QByteArray>>("destViews");
    QTest::addColumn<QList<QByteArray>>("destAsks");
    QTest::addColumn<QList<QByteArray>>("wantViews");
    QTest::addColumn<QList<QByteArray>>("wantAsks");

    const QList<QByteArray> three{"Text/plain: <1k>", "application/pdf: <20k>", "text/html En_US: <3k>"};
    const QList<QByteArray> two{"image/gif: <5k>", "image/png: <4k>"};
    const QList<QByteArray> ask{"Ask: Name", "Choose: Colour\tred\tblue"};
    QTest::newRow("empty source keeps destination's lists") << QList<QByteArray>{} << QList<QByteArray>{} << three << ask << three << ask;
    QTest::newRow("source views replace longer list") << two << QList<QByteArray>{} << three << ask << two << ask;
    QTest::newRow("source views fill empty destination") << three << QList<QByteArray>{} << QList<QByteArray>{} << QList<QByteArray>{}
                                                         << three << QList<QByteArray>{};
    QTest::newRow("source asks replace, views kept") << QList<QByteArray>{} << ask << three << QList<QByteArray>{"Note: old"} << three << ask;
}

void TestBookmark::copyIntoKeepsListsUnlessSourceHasThem()
{
    QFETCH(QList<QByteArray>, sourceViews);
    QFETCH(QList<QByteArray>, sourceAsks);
    QFETCH(QList<QByteArray>, destViews);
    QFETCH(QList<QByteArray>, destAsks);
    CBookmark source('0', "S", "/s", "h", 70);
    source.setViewLines(sourceViews);
    source.setAskLines(sourceAsks);
    CBookmark destination('1', "D", "/d", "h", 70);
    destination.setViewLines(destViews);
    destination.setAskLines(destAsks);

    source.copyInto(destination);
    QTEST(destination.viewLines(), "wantViews");
    QTEST(destination.askLines(), "wantAsks");

    // A copy is the destination's own: changing the source later leaves it alone.
    source.appendViewLine("later");
    source.appendAskLine("later");
    QTEST(destination.viewLines(), "wantViews");
    QTEST(destination.askLines(), "wantAsks");
}

void TestBookmark::copyIntoCopiesEveryScalar()
{
    CBookmark source = CBookmark::fromMenuLine("7Search\t/find\tSearch.Host\t7070\t?");
    source.setExpectedSize(1234);
    source.setAttributeText("+INFO: 7Search\r\n");
    source.setParentUrl("<URL=gopher://search.host:7070/>");
    CBookmark destination('1', "Old", "/old", "old.host", 70);
    destination.setAttributeText("stale");

    source.copyInto(destination);
    QCOMPARE(letter(destination), QByteArray("7"));
    QCOMPARE(destination.title(), QByteArray("Search"));
    QCOMPARE(destination.request(), QByteArray("/find\r\n"));
    QCOMPARE(destination.host(), QByteArray("search.host"));
    QCOMPARE(int(destination.port()), 7070);
    QCOMPARE(destination.flags(), source.flags());
    QCOMPARE(destination.expectedSize(), 1234u);
    QCOMPARE(destination.attributeText(), source.attributeText());
    QCOMPARE(destination.parentUrl(), source.parentUrl());
}

void TestBookmark::flagsAreIndependent()
{
    CBookmark item('0', "T", "/t", "h", 70);
    item.setAttributeText("+INFO\r\n");
    QVERIFY(item.gopherPlusText().isEmpty());

    item.setAsk(true);
    QVERIFY(item.isAsk());
    QVERIFY(!item.isGopherPlus());
    item.setGopherPlus(true);
    QCOMPARE(item.gopherPlusText(), QByteArray("+INFO\r\n"));
    item.setAsk(false);
    QVERIFY(item.isGopherPlus());
    QCOMPARE(item.flags(), quint8(CBookmark::GopherPlusFlag));
    item.setGopherPlus(false);
    QCOMPARE(item.flags(), quint8(0));
}

void TestBookmark::selectorKeptApartFromItsSuffix_data()
{
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<QByteArray>("suffix");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("plain") << QByteArray("/a") << QByteArray("/a") << QByteArray() << QByteArray() << QByteArray("/a\r\n");
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray() << QByteArray() << QByteArray("\r\n");
    QTest::newRow("line end given") << QByteArray("/a\r\n") << QByteArray("/a") << QByteArray() << QByteArray()
                                    << QByteArray("/a\r\n");
    QTest::newRow("Gopher+ mark") << QByteArray("/a\t+") << QByteArray("/a") << QByteArray("\t+") << QByteArray()
                                  << QByteArray("/a\t+\r\n");
    QTest::newRow("empty search, then +") << QByteArray("p\t\t+") << QByteArray("p") << QByteArray("\t\t+") << QByteArray()
                                          << QByteArray("p\t\t+\r\n");
    QTest::newRow("ask submission with its data")
        << QByteArray("/f\t+\t1\r\n+-1\r\nme\r\n.\r\n") << QByteArray("/f") << QByteArray("\t+\t1")
        << QByteArray("+-1\r\nme\r\n.\r\n") << QByteArray("/f\t+\t1\r\n+-1\r\nme\r\n.\r\n");
    QTest::newRow("text after the pair, no end of its own")
        << QByteArray("/a\r\nb") << QByteArray("/a") << QByteArray() << QByteArray("b") << QByteArray("/a\r\nb");
    QTest::newRow("lone CR stays in the selector") << QByteArray("/a\rb") << QByteArray("/a\rb") << QByteArray()
                                                   << QByteArray() << QByteArray("/a\rb\r\n");
}

void TestBookmark::selectorKeptApartFromItsSuffix()
{
    // The request text reads back byte for byte whatever was given: stored
    // bookmarks and menu lines keep their exact requests.
    QFETCH(QByteArray, given);
    const CBookmark item('0', "t", given, "h", 70);
    QTEST(item.bareSelector(), "selector");
    QTEST(item.requestSuffix(), "suffix");
    QTEST(item.requestData(), "data");
    QTEST(item.request(), "request");
    QCOMPARE(item.request(), item.request());
    CBookmark copy;
    item.copyInto(copy);
    QCOMPARE(copy.request(), item.request());
    QCOMPARE(copy.requestSuffix(), item.requestSuffix());
}

QTEST_APPLESS_MAIN(TestBookmark)
#include "tst_bookmark.moc"
