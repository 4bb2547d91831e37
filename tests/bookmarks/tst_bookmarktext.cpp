// Bookmarks as clipboard text: what Copy writes and what Paste finds in
// item text blocks, URLs and text that is neither.
#include <QtTest>

#include "bookmarks/model/bookmarktext.h"
#include "core/itemurl.h"

namespace {

// Everything a pasted bookmark is made of, in one comparable line.
QByteArray describe(const CBookmark &item)
{
    QByteArray flags;
    if (item.isGopherPlus())
        flags += '+';
    if (item.isAsk())
        flags += '?';
    return QByteArray(1, item.type()) + flags + " [" + item.title() + "] " + item.host() + ':'
           + QByteArray::number(item.port()) + " [" + item.request().toPercentEncoding(" /") + ']';
}

QList<QByteArray> describeAll(const QList<CBookmark> &items)
{
    QList<QByteArray> lines;
    for (const CBookmark &item : items)
        lines.append(describe(item));
    return lines;
}

CBookmark flagged(CBookmark item, bool plus, bool ask)
{
    item.setGopherPlus(plus);
    item.setAsk(ask);
    return item;
}

} // namespace

class TestBookmarkText : public QObject {
    Q_OBJECT
private slots:
    void copiedBlocksPasteBackEqual()
    {
        const QList<CBookmark> items{
            CBookmark('1', "Gopher Jewels", "1/jewels", "Jewels.Example", 70),
            flagged(CBookmark('0', "About", "/about", "h.example", 7070), true, false),
            flagged(CBookmark('1', "Survey", "/survey", "h.example", 40000), false, true),
            flagged(CBookmark('1', "Poll", "/poll", "h.example", 70), true, true),
            CBookmark('7', "Search", "/find\twords", "h.example", 70),
            CBookmark('0', "Caf\xe9 r\xc3\xa9sum\xc3\xa9", "/caf\xe9", "h.example", 70),
        };
        QList<const CBookmark *> pointers;
        for (const CBookmark &item : items)
            pointers.append(&item);
        const QByteArray text = BookmarkText::blocks(pointers);
        // Each block is followed by an empty line.
        QCOMPARE(text.left(text.indexOf("Name=About")),
                 itemTextBlock(items[0]) + "\r\n");
        QCOMPARE(describeAll(BookmarkText::parse(text)), describeAll(items));
    }

    void pasting_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QByteArray>>("found");
        using L = QList<QByteArray>;

        QTest::newRow("no marker at all") << QByteArray("Just some words.\r\nName=x\r\n") << L{};
        QTest::newRow("empty type and no port: a directory on 70")
            << QByteArray("Name=Docs\r\nType=\r\nPath=/docs\r\nHost=h.example\r\n")
            << L{"1 [Docs] h.example:70 [/docs%0D%0A]"};
        QTest::newRow("keys in any order, bare LF line ends")
            << QByteArray("Host=H.Example\nPort=7070\nType=0+\nName=Plus\nPath=/p\n")
            << L{"0+ [Plus] h.example:7070 [/p%0D%0A]"};
        QTest::newRow("ask form and a type text with both marks")
            << QByteArray("Type=1?\r\nHost=h\r\nName=a\r\n\r\nType=1?+\r\nHost=h\r\nName=b\r\n")
            << L{"1? [a] h:70 [%0D%0A]", "1+? [b] h:70 [%0D%0A]"};
        QTest::newRow("a redundant server's letter is no flag")
            << QByteArray("Type=+\r\nHost=h\r\nName=Mirror\r\n") << L{"+ [Mirror] h:70 [%0D%0A]"};
        QTest::newRow("empty name: host and port as title")
            << QByteArray("Name=\r\nHost=h.example\r\nPort=71\r\n") << L{"1 [h.example:71] h.example:71 [%0D%0A]"};
        QTest::newRow("port that is not a number")
            << QByteArray("Host=h\r\nPort=gopher\r\n") << L{"1 [h:0] h:0 [%0D%0A]"};
        QTest::newRow("a block without a port keeps the next block's")
            << QByteArray("Name=One\r\nPath=/1\r\nHost=one.example\r\n\r\n"
                          "Name=Two\r\nType=0\r\nPort=7002\r\nPath=/2\r\nHost=two.example\r\n")
            << L{"1 [One] one.example:70 [/1%0D%0A]", "0 [Two] two.example:7002 [/2%0D%0A]"};
        QTest::newRow("a block without a name keeps the next block's")
            << QByteArray("Type=0\r\nPort=70\r\nPath=/1\r\nHost=one\r\n<URL=gopher://one/0/1>\r\n** Text file **\r\n\r\n"
                          "Name=Two\r\nType=0\r\nPort=70\r\nPath=/2\r\nHost=two\r\n")
            << L{"0 [one:70] one:70 [/1%0D%0A]", "0 [Two] two:70 [/2%0D%0A]"};
        QTest::newRow("URLs one per line and inside text")
            << QByteArray("see gopher://Host.Example:7070/0/file.txt and\r\n"
                          "<URL=gopher://h.example/1/dir>\r\nGOPHER://UP.EXAMPLE/\r\n")
            << L{"0 [host.example:7070] host.example:7070 [/file.txt%0D%0A]",
                 "1 [h.example:70] h.example:70 [/dir%0D%0A]", "1 [up.example:70] up.example:70 [%0D%0A]"};
        QTest::newRow("escaped URL path")
            << QByteArray("gopher://h/0/a%20b%09c") << L{"0 [h:70] h:70 [/a b%09c%0D%0A]"};
        QTest::newRow("empty host: the block's URL names the item")
            << QByteArray("Name=x\r\nHost=\r\n<URL=gopher://u.example:71/0/u>\r\n")
            << L{"0 [u.example:71] u.example:71 [/u%0D%0A]"};
        QTest::newRow("URLs naming no server")
            << QByteArray("gopher:///1/x\r\ngopher://\r\nGOPHER://>\r\n") << L{};
        QTest::newRow("a key with nothing after it at the end")
            << QByteArray("Name=Last\r\nHost=") << L{};
        QTest::newRow("keys on one line end each other's values")
            << QByteArray("Host=aHost=b\r\n") << L{"1 [a:70] a:70 [%0D%0A]", "1 [b:70] b:70 [%0D%0A]"};
        QTest::newRow("key words inside a value are keys too")
            << QByteArray("Name=Port=9 and Host=fake\r\nHost=real\r\n")
            << L{"1 [Port=9 and Host=fake] fake:9 [%0D%0A]", "1 [real:70] real:70 [%0D%0A]"};
    }
    void pasting()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<QByteArray>, found);
        QCOMPARE(describeAll(BookmarkText::parse(text)), found);
    }
};

QTEST_APPLESS_MAIN(TestBookmarkText)
#include "tst_bookmarktext.moc"
