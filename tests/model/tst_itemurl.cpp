#include <QTest>

#include "core/bookmark.h"
#include "core/itemurl.h"

class TestItemUrl : public QObject {
    Q_OBJECT
private slots:
    void url_data();
    void url();
    void escape_data();
    void escape();
    void unescape_data();
    void unescape();
    void unescapeUndoesEscapeForEveryByte();
    void parseUrl_data();
    void parseUrl();
    void parseUrlWithoutUrlLeavesItemAlone_data();
    void parseUrlWithoutUrlLeavesItemAlone();
    void parseUrlKeepsWhatTheUrlDoesNotName();
    void parseUrlOfOwnUrlGivesTheItemBack_data();
    void parseUrlOfOwnUrlGivesTheItemBack();
    void textBlock_data();
    void textBlock();
};

void TestItemUrl::url_data()
{
    QTest::addColumn<char>("type");
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("url");

    QTest::newRow("directory, empty selector, port 70") << '1' << QByteArray() << 70 << QByteArray("<URL=gopher://gopher.example/>");
    QTest::newRow("directory, empty selector, port 71") << '1' << QByteArray() << 71 << QByteArray("<URL=gopher://gopher.example:71/>");
    QTest::newRow("directory with selector") << '1' << QByteArray("/pub") << 70 << QByteArray("<URL=gopher://gopher.example/1/pub>");
    QTest::newRow("text with a blank on 7070") << '0' << QByteArray("/a b") << 7070 << QByteArray("<URL=gopher://gopher.example:7070/0/a%20b>");
    QTest::newRow("text with empty selector keeps letter") << '0' << QByteArray() << 70 << QByteArray("<URL=gopher://gopher.example/0>");
    QTest::newRow("Gopher+ suffix escaped") << '0' << QByteArray("/a\t+") << 70 << QByteArray("<URL=gopher://gopher.example/0/a%09+>");
    QTest::newRow("search words escaped") << '7' << QByteArray("/find\tcats & dogs") << 70
                                          << QByteArray("<URL=gopher://gopher.example/7/find%09cats%20%26%20dogs>");
    QTest::newRow("data block after CR LF left out") << '1' << QByteArray("/form\t+\t1\r\nName=x\r\n") << 70
                                                     << QByteArray("<URL=gopher://gopher.example/1/form%09+%091>");
    QTest::newRow("high bytes and quote escaped") << '0' << QByteArray("/caf\xc3\xa9\">") << 70
                                                  << QByteArray("<URL=gopher://gopher.example/0/caf%C3%A9%22%3E>");
}

void TestItemUrl::url()
{
    QFETCH(char, type);
    QFETCH(QByteArray, selector);
    QFETCH(int, port);
    const CBookmark item(type, "T", selector, "Gopher.Example", quint16(port));
    QTEST(itemUrl(item), "url");
}

void TestItemUrl::escape_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("escaped");

    const QByteArray kept("abcxyzABCXYZ0189$-_.+!*'()");
    QTest::newRow("letters, digits and marks kept") << kept << kept;
    QTest::newRow("blank") << QByteArray(" ") << QByteArray("%20");
    QTest::newRow("TAB") << QByteArray("\t") << QByteArray("%09");
    QTest::newRow("slash") << QByteArray("1/jewels") << QByteArray("1%2Fjewels");
    QTest::newRow("percent") << QByteArray("100%") << QByteArray("100%25");
    QTest::newRow("NUL and CR LF") << QByteArray("\0\r\n", 3) << QByteArray("%00%0D%0A");
    QTest::newRow("bytes above 127 in upper-case hex") << QByteArray("\x80\xab\xff") << QByteArray("%80%AB%FF");
    QTest::newRow("reserved URL characters") << QByteArray(":?#&=,;\"<>~") << QByteArray("%3A%3F%23%26%3D%2C%3B%22%3C%3E%7E");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestItemUrl::escape()
{
    QFETCH(QByteArray, text);
    QTEST(urlEscape(text), "escaped");
}

void TestItemUrl::unescape_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("plain");

    QTest::newRow("no percent: blanks stay") << QByteArray("a b\tc\r\n") << QByteArray("a b\tc\r\n");
    QTest::newRow("upper and lower hex") << QByteArray("%41%2f%2F%e9") << QByteArray("A//\xe9");
    QTest::newRow("blank before first percent removed") << QByteArray("Gopher %4Aewels") << QByteArray("GopherJewels");
    QTest::newRow("only the first run removed") << QByteArray("a  b c%41") << QByteArray("ab cA");
    QTest::newRow("mixed run of blank, TAB, CR, LF") << QByteArray("a \t\r\nb%41") << QByteArray("abA");
    QTest::newRow("run after the escapes") << QByteArray("%41 x") << QByteArray("Ax");
    QTest::newRow("run inside an escape joins it") << QByteArray("%4 1") << QByteArray("A");
    QTest::newRow("lone percent kept") << QByteArray("%") << QByteArray("%");
    QTest::newRow("percent at the end kept") << QByteArray("100%") << QByteArray("100%");
    QTest::newRow("one digit kept") << QByteArray("a%4") << QByteArray("a%4");
    QTest::newRow("non-hex kept") << QByteArray("%G1%1g") << QByteArray("%G1%1g");
    QTest::newRow("percent before an escape") << QByteArray("%%41") << QByteArray("%A");
    QTest::newRow("escaped percent not decoded twice") << QByteArray("%2541") << QByteArray("%41");
    QTest::newRow("NUL byte") << QByteArray("a%00b") << QByteArray("a\0b", 3);
}

void TestItemUrl::unescape()
{
    QFETCH(QByteArray, text);
    QTEST(urlUnescape(text), "plain");
}

void TestItemUrl::unescapeUndoesEscapeForEveryByte()
{
    QByteArray every;
    for (int b = 0; b < 256; ++b)
        every += char(b);
    QCOMPARE(urlUnescape(urlEscape(every)), every);
    QCOMPARE(urlUnescape(urlEscape("  lead and trail \t")), QByteArray("  lead and trail \t"));
}

void TestItemUrl::parseUrl_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<char>("type");
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<bool>("gopherPlus");

    QTest::newRow("in double quotes") << QByteArray("<a href=\"gopher://host.example/1/pub\">pub</a>")
                                      << QByteArray("host.example") << 70 << '1' << QByteArray("/pub\r\n") << false;
    QTest::newRow("in angle brackets") << QByteArray("<URL=gopher://host.example:7070/0/a%20b>")
                                       << QByteArray("host.example") << 7070 << '0' << QByteArray("/a b\r\n") << false;
    QTest::newRow("cut at a blank") << QByteArray("see gopher://h/0/a b c") << QByteArray("h") << 70 << '0' << QByteArray("/a\r\n") << false;
    QTest::newRow("no path, host in capitals") << QByteArray("gopher://Host.Example:7070")
                                               << QByteArray("host.example") << 7070 << '1' << QByteArray("\r\n") << false;
    QTest::newRow("host only") << QByteArray("gopher://Host") << QByteArray("host") << 70 << '1' << QByteArray("\r\n") << false;
    QTest::newRow("slash only") << QByteArray("gopher://h/") << QByteArray("h") << 70 << '1' << QByteArray("\r\n") << false;
    QTest::newRow("path of one letter") << QByteArray("gopher://h/0") << QByteArray("h") << 70 << '0' << QByteArray("\r\n") << false;
    QTest::newRow("upper-case scheme") << QByteArray("GOPHER://HOST/0x") << QByteArray("host") << 70 << '0' << QByteArray("x\r\n") << false;
    QTest::newRow("lower-case scheme found first") << QByteArray("GOPHER://a/0x gopher://b/0y")
                                                   << QByteArray("b") << 70 << '0' << QByteArray("y\r\n") << false;
    QTest::newRow("port 65606 wraps to 70") << QByteArray("gopher://h:65606/1/x") << QByteArray("h") << 70 << '1' << QByteArray("/x\r\n") << false;
    QTest::newRow("port followed by letters") << QByteArray("gopher://h:70ab/1/x") << QByteArray("h") << 70 << '1' << QByteArray("/x\r\n") << false;
    QTest::newRow("colon without digits") << QByteArray("gopher://h:/1/x") << QByteArray("h") << 0 << '1' << QByteArray("/x\r\n") << false;
    QTest::newRow("empty host") << QByteArray("gopher:///1/x") << QByteArray() << 70 << '1' << QByteArray("/x\r\n") << false;
    QTest::newRow("Gopher+ plus") << QByteArray("gopher://h/1/x%09+") << QByteArray("h") << 70 << '1' << QByteArray("/x\t+\r\n") << true;
    QTest::newRow("Gopher+ bang") << QByteArray("gopher://h/0/x%09!") << QByteArray("h") << 70 << '0' << QByteArray("/x\t!\r\n") << true;
    QTest::newRow("Gopher+ dollar") << QByteArray("gopher://h/1/x%09%24") << QByteArray("h") << 70 << '1' << QByteArray("/x\t$\r\n") << true;
    QTest::newRow("plus without TAB") << QByteArray("gopher://h/0/a+b") << QByteArray("h") << 70 << '0' << QByteArray("/a+b\r\n") << false;
    QTest::newRow("search words") << QByteArray("gopher://h/7/find%09cats") << QByteArray("h") << 70 << '7' << QByteArray("/find\tcats\r\n") << false;
    QTest::newRow("escaped CR LF inside the path") << QByteArray("gopher://h/0a%0D%0Ab")
                                                   << QByteArray("h") << 70 << '0' << QByteArray("a\r\nb\r\n") << false;
}

void TestItemUrl::parseUrl()
{
    QFETCH(QByteArray, text);
    QFETCH(int, port);
    CBookmark item;
    item.setAsk(true);
    item.setExpectedSize(99);
    QVERIFY(::parseUrl(text, item));
    QTEST(item.host(), "host");
    QCOMPARE(int(item.port()), port);
    QTEST(item.type(), "type");
    QTEST(item.selector(), "selector");
    QTEST(item.isGopherPlus(), "gopherPlus");
    QVERIFY(!item.isAsk());
    QCOMPARE(item.expectedSize(), 0u);
    QCOMPARE(item.title(), item.host() + ':' + QByteArray::number(port));
}

void TestItemUrl::parseUrlWithoutUrlLeavesItemAlone_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("capital G only") << QByteArray("Gopher://host/0/x");
    QTest::newRow("other scheme") << QByteArray("http://host/0/x");
    QTest::newRow("scheme without slashes") << QByteArray("gopher:host");
}

void TestItemUrl::parseUrlWithoutUrlLeavesItemAlone()
{
    QFETCH(QByteArray, text);
    CBookmark item('0', "Mine", "/mine", "mine.example", 7070);
    item.setGopherPlus(true);
    QVERIFY(!::parseUrl(text, item));
    QCOMPARE(item.title(), QByteArray("Mine"));
    QCOMPARE(item.selector(), QByteArray("/mine\r\n"));
    QCOMPARE(item.host(), QByteArray("mine.example"));
    QCOMPARE(int(item.port()), 7070);
    QCOMPARE(item.type(), '0');
    QVERIFY(item.isGopherPlus());
}

void TestItemUrl::parseUrlKeepsWhatTheUrlDoesNotName()
{
    CBookmark item('0', "Mine", "/mine", "mine.example", 7070);
    item.setAttributeText("+INFO\r\n");
    item.setParentUrl("<URL=gopher://up/>");
    item.appendViewLine("text/plain: <1k>");
    item.appendAskLine("Ask: Name");
    item.setGopherPlus(true);
    QVERIFY(::parseUrl("gopher://other", item));
    QCOMPARE(item.title(), QByteArray("Mine"));
    QCOMPARE(item.attributeText(), QByteArray("+INFO\r\n"));
    QCOMPARE(item.parentUrl(), QByteArray("<URL=gopher://up/>"));
    QCOMPARE(item.viewLines().size(), 1);
    QCOMPARE(item.askLines().size(), 1);
    QCOMPARE(item.flags(), quint8(0));
    QCOMPARE(item.host(), QByteArray("other"));
}

void TestItemUrl::parseUrlOfOwnUrlGivesTheItemBack_data()
{
    QTest::addColumn<char>("type");
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<int>("port");

    QTest::newRow("directory root") << '1' << QByteArray() << 70;
    QTest::newRow("text on other port") << '0' << QByteArray("/a b/c%d") << 7070;
    QTest::newRow("Gopher+ item") << '1' << QByteArray("/x\t+") << 70;
    QTest::newRow("high bytes and marks") << 'I' << QByteArray("/\xff\x01\"<>:") << 1;
}

void TestItemUrl::parseUrlOfOwnUrlGivesTheItemBack()
{
    QFETCH(char, type);
    QFETCH(QByteArray, selector);
    QFETCH(int, port);
    const CBookmark item(type, "T", selector, "h.example", quint16(port));
    CBookmark parsed;
    QVERIFY(::parseUrl(itemUrl(item), parsed));
    QCOMPARE(parsed.type(), item.type());
    QCOMPARE(parsed.selector(), item.selector());
    QCOMPARE(parsed.host(), item.host());
    QCOMPARE(parsed.port(), item.port());
    QCOMPARE(itemUrl(parsed), itemUrl(item));
}

void TestItemUrl::textBlock_data()
{
    QTest::addColumn<char>("type");
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<int>("port");
    QTest::addColumn<quint8>("flags");
    QTest::addColumn<QByteArray>("block");

    QTest::newRow("plain text item")
        << '0' << QByteArray("/about") << 70 << quint8(0)
        << QByteArray("Name=About\r\nType=0\r\nPort=70\r\nPath=/about\r\nHost=h.example\r\n"
                      "<URL=gopher://h.example/0/about>\r\n** Text **\r\n");
    QTest::newRow("Gopher+ item: suffix left out of Path")
        << '1' << QByteArray("/pub\t+") << 7070 << quint8(CBookmark::GopherPlusFlag)
        << QByteArray("Name=About\r\nType=1+\r\nPort=7070\r\nPath=/pub\r\nHost=h.example\r\n"
                      "<URL=gopher://h.example:7070/1/pub%09+>\r\n** Directory **\r\n");
    QTest::newRow("ask item")
        << '0' << QByteArray("/form") << 70 << quint8(CBookmark::GopherPlusFlag | CBookmark::AskFlag)
        << QByteArray("Name=About\r\nType=0?\r\nPort=70\r\nPath=/form\r\nHost=h.example\r\n"
                      "<URL=gopher://h.example/0/form>\r\n** Ask form **\r\n");
    QTest::newRow("search item keeps its words")
        << '7' << QByteArray("/find\tcats") << 70 << quint8(0)
        << QByteArray("Name=About\r\nType=7\r\nPort=70\r\nPath=/find\tcats\r\nHost=h.example\r\n"
                      "<URL=gopher://h.example/7/find%09cats>\r\n** Index search **\r\n");
}

void TestItemUrl::textBlock()
{
    QFETCH(char, type);
    QFETCH(QByteArray, selector);
    QFETCH(int, port);
    QFETCH(quint8, flags);
    CBookmark item(type, "About", selector, "h.example", quint16(port));
    item.setGopherPlus(flags & CBookmark::GopherPlusFlag);
    item.setAsk(flags & CBookmark::AskFlag);
    QTEST(itemTextBlock(item), "block");
}

QTEST_APPLESS_MAIN(TestItemUrl)
#include "tst_itemurl.moc"
