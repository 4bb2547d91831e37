#include <QTest>

#include "core/bookmark.h"
#include "core/gopherplusrequest.h"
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
    void ipv6HostIsBracketedWhereverItIsShown();
    void gopherPlusUrlSendsItsPartsOnce_data();
    void gopherPlusUrlSendsItsPartsOnce();
    void tlsScheme_data();
    void tlsScheme();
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
    QTest::newRow("colon without digits: the default port") << QByteArray("gopher://h:/1/x") << QByteArray("h") << 70 << '1' << QByteArray("/x\r\n") << false;
    QTest::newRow("port 65535") << QByteArray("gopher://h:65535/1/x") << QByteArray("h") << 65535 << '1' << QByteArray("/x\r\n") << false;
    QTest::newRow("IPv6 address") << QByteArray("gopher://[::1]:7070/1/") << QByteArray("::1") << 7070 << '1' << QByteArray("/\r\n") << false;
    QTest::newRow("IPv6 address, upper case, no port") << QByteArray("<URL=gopher://[FE80::A]/0/x>") << QByteArray("fe80::a") << 70 << '0' << QByteArray("/x\r\n") << false;
    QTest::newRow("mixed-case scheme") << QByteArray("Gopher://h/0x") << QByteArray("h") << 70 << '0' << QByteArray("x\r\n") << false;
    QTest::newRow("fragment not sent") << QByteArray("gopher://h/0/a%23b#part") << QByteArray("h") << 70 << '0' << QByteArray("/a#b\r\n") << false;
    QTest::newRow("fragment after the host") << QByteArray("gopher://h:71#top") << QByteArray("h") << 71 << '1' << QByteArray("\r\n") << false;
    QTest::newRow("empty search and a Gopher+ part: each once") << QByteArray("gopher://h/1p%09%09%2B") << QByteArray("h") << 70 << '1' << QByteArray("p\t\t+\r\n") << true;
    QTest::newRow("search words and a Gopher+ part") << QByteArray("gopher://h/7/f%09cats%09+") << QByteArray("h") << 70 << '7' << QByteArray("/f\tcats\t+\r\n") << true;
    QTest::newRow("upper-case scheme") << QByteArray("GOPHER://HOST/0x") << QByteArray("host") << 70 << '0' << QByteArray("x\r\n") << false;
    QTest::newRow("first URL in any case") << QByteArray("GOPHER://a/0x gopher://b/0y")
                                           << QByteArray("a") << 70 << '0' << QByteArray("x\r\n") << false;
    QTest::newRow("Gopher+ plus") << QByteArray("gopher://h/1/x%09+") << QByteArray("h") << 70 << '1' << QByteArray("/x\t+\r\n") << true;
    QTest::newRow("Gopher+ bang") << QByteArray("gopher://h/0/x%09!") << QByteArray("h") << 70 << '0' << QByteArray("/x\t!\r\n") << true;
    QTest::newRow("Gopher+ dollar") << QByteArray("gopher://h/1/x%09%24") << QByteArray("h") << 70 << '1' << QByteArray("/x\t$\r\n") << true;
    QTest::newRow("plus without TAB") << QByteArray("gopher://h/0/a+b") << QByteArray("h") << 70 << '0' << QByteArray("/a+b\r\n") << false;
    QTest::newRow("search words") << QByteArray("gopher://h/7/find%09cats") << QByteArray("h") << 70 << '7' << QByteArray("/find\tcats\r\n") << false;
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
    QTEST(item.request(), "selector");
    QTEST(item.isGopherPlus(), "gopherPlus");
    QVERIFY(!item.isAsk());
    QCOMPARE(item.expectedSize(), 0u);
    QCOMPARE(item.title(), CBookmark::hostPortTitle(item.host(), quint16(port)));
}

void TestItemUrl::parseUrlWithoutUrlLeavesItemAlone_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");
    const QString noUrl = QStringLiteral("There is no gopher:// address in it.");
    QTest::newRow("empty") << QByteArray() << noUrl;
    QTest::newRow("other scheme") << QByteArray("http://host/0/x") << noUrl;
    QTest::newRow("scheme without slashes") << QByteArray("gopher:host") << noUrl;

    const QString userinfo = QStringLiteral("A Gopher address takes no user name or password (\"user@host\").");
    QTest::newRow("user name") << QByteArray("gopher://user@h/1/") << userinfo;
    QTest::newRow("user and password") << QByteArray("gopher://u:pw@h:70/") << userinfo;
    QTest::newRow("port 0") << QByteArray("gopher://h:0/1/x") << QStringLiteral("The port \"0\" is not a number from 1 to 65535.");
    QTest::newRow("port 65536") << QByteArray("gopher://h:65536/") << QStringLiteral("The port \"65536\" is not a number from 1 to 65535.");
    QTest::newRow("port 99999 does not wrap") << QByteArray("gopher://h:99999/1/x") << QStringLiteral("The port \"99999\" is not a number from 1 to 65535.");
    QTest::newRow("port with letters") << QByteArray("gopher://h:70ab/1/x") << QStringLiteral("The port \"70ab\" is not a number from 1 to 65535.");
    QTest::newRow("port of many digits") << QByteArray("gopher://h:000000070/") << QStringLiteral("The port \"000000070\" is not a number from 1 to 65535.");
    QTest::newRow("IPv6 port out of range") << QByteArray("gopher://[::1]:70000/") << QStringLiteral("The port \"70000\" is not a number from 1 to 65535.");
    QTest::newRow("bracket not closed") << QByteArray("gopher://[::1/1/") << QStringLiteral("\"[::1\" is not a host name or address.");
    QTest::newRow("brackets around a name") << QByteArray("gopher://[host]/") << QStringLiteral("\"[host]\" is not a host name or address.");
    QTest::newRow("IPv6 without brackets") << QByteArray("gopher://::1/") << QStringLiteral("\"::1\" is not a host name or address.");
    QTest::newRow("future address form") << QByteArray("gopher://[v1.x]/") << QStringLiteral("\"[v1.x]\" is not a host name or address.");
    QTest::newRow("escaped NUL in the host") << QByteArray("gopher://h%00x/") << QStringLiteral("\"h%00x\" is not a host name or address.");
    QTest::newRow("no host") << QByteArray("gopher:///1/x") << QStringLiteral("The address names no host.");
    const QString lineBreak = QStringLiteral("The selector holds a line break (%0D or %0A), which would split the request in two.");
    QTest::newRow("escaped CR LF in the selector") << QByteArray("gopher://h/0a%0D%0Ab") << lineBreak;
    QTest::newRow("escaped LF alone") << QByteArray("gopher://h/0a%0a") << lineBreak;
    QTest::newRow("escaped CR in the search part") << QByteArray("gopher://h/7a%09x%0Dy") << lineBreak;
    QTest::newRow("escaped NUL in the selector") << QByteArray("gopher://h/0a%00b")
                                                 << QStringLiteral("The selector holds a NUL byte (%00), where many servers would cut it short.");
}

void TestItemUrl::parseUrlWithoutUrlLeavesItemAlone()
{
    QFETCH(QByteArray, text);
    CBookmark item('0', "Mine", "/mine", "mine.example", 7070);
    item.setGopherPlus(true);
    QString problem;
    QVERIFY(!::parseUrl(text, item, &problem));
    QTEST(problem, "problem");
    QCOMPARE(item.title(), QByteArray("Mine"));
    QCOMPARE(item.request(), QByteArray("/mine\r\n"));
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

void TestItemUrl::tlsScheme_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("url");   // the item's own URL after parsing

    QTest::newRow("gophers, default port stays 70") << QByteArray("gophers://h/0/x") << true << 70 << QByteArray("<URL=gophers://h/0/x>");
    QTest::newRow("upper case with port") << QByteArray("<URL=GOPHERS://H:7443/>") << true << 7443 << QByteArray("<URL=gophers://h:7443/>");
    QTest::newRow("plain gopher clears an earlier TLS flag") << QByteArray("gopher://h/1/d") << false << 70 << QByteArray("<URL=gopher://h/1/d>");
    QTest::newRow("first URL wins, TLS") << QByteArray("see gophers://a/ or gopher://b/") << true << 70 << QByteArray("<URL=gophers://a/>");
    QTest::newRow("first URL wins, plain") << QByteArray("see gopher://a/ or gophers://b/") << false << 70 << QByteArray("<URL=gopher://a/>");
}

void TestItemUrl::tlsScheme()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, tls);
    CBookmark item;
    item.setTls(true);
    QVERIFY(::parseUrl(text, item));
    QCOMPARE(item.isTls(), tls);
    QTEST(int(item.port()), "port");
    QTEST(itemUrl(item), "url");
    CBookmark copy;
    item.copyInto(copy);
    QCOMPARE(copy.isTls(), tls);
    QVERIFY(!::parseUrl("gophersx://h/", copy));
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
    QTest::newRow("search and Gopher+ parts") << '7' << QByteArray("/f\t\t+") << 70;
    QTest::newRow("fragment mark in the selector") << '0' << QByteArray("/a#b") << 70;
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
    QCOMPARE(parsed.request(), item.request());
    QCOMPARE(parsed.host(), item.host());
    QCOMPARE(parsed.port(), item.port());
    QCOMPARE(itemUrl(parsed), itemUrl(item));
}

void TestItemUrl::ipv6HostIsBracketedWhereverItIsShown()
{
    // What Tarnwick shows of an item must open it again.
    const CBookmark item('1', "", "/pub", "::1", 7070);
    QCOMPARE(item.title(), QByteArray("[::1]:7070"));
    QCOMPARE(itemUrl(item), QByteArray("<URL=gopher://[::1]:7070/1/pub>"));
    QVERIFY(itemTextBlock(item).contains("<URL=gopher://[::1]:7070/1/pub>\r\n"));
    CBookmark again;
    QVERIFY(::parseUrl(itemUrl(item), again));
    QCOMPARE(again.host(), QByteArray("::1"));
    QCOMPARE(again.port(), quint16(7070));
    QCOMPARE(again.request(), item.request());

    // A menu line names the host bare, as servers write it.
    const CBookmark listed = CBookmark::fromMenuLine("1Six\t/s\t::1\t7070");
    QCOMPARE(listed.host(), QByteArray("::1"));
    QCOMPARE(itemUrl(listed), QByteArray("<URL=gopher://[::1]:7070/1/s>"));
}

void TestItemUrl::gopherPlusUrlSendsItsPartsOnce_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QByteArray>("request");   // once the attributes are known
    QTest::newRow("a window's own listing URL") << QByteArray("gopher://h/1p%09$") << QByteArray("p\t$\r\n");
    QTest::newRow("empty search, then +") << QByteArray("gopher://h/1p%09%09%2B") << QByteArray("p\t\t+\r\n");
    QTest::newRow("a view") << QByteArray("gopher://h/0p%09+text/plain") << QByteArray("p\t+text/plain\r\n");
    QTest::newRow("search words, then +") << QByteArray("gopher://h/7f%09cats%09+") << QByteArray("f\tcats\t+\r\n");
}

void TestItemUrl::gopherPlusUrlSendsItsPartsOnce()
{
    // Pasting back the URL a window shows must send what the window sent.
    QFETCH(QByteArray, url);
    CBookmark item;
    QVERIFY(::parseUrl(url, item));
    QVERIFY(item.isGopherPlus());
    item.setAttributeText("+INFO: 1\r\n");
    QTEST(gopherPlusRequest(item), "request");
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
        << QByteArray("Name=About\r\nType=0?+\r\nPort=70\r\nPath=/form\r\nHost=h.example\r\n"
                      "<URL=gopher://h.example/0/form>\r\n** Ask form **\r\n");
    QTest::newRow("ask item of a plain server")
        << '0' << QByteArray("/form") << 70 << quint8(CBookmark::AskFlag)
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
