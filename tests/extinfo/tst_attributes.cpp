// The attribute-block parser: what a person sees of the blocks, and which
// lines reach the view and ask lists.
#include <QtTest>

#include "core/attributes.h"

namespace {
const QByteArray None = "Extended information: <none>\r\n";
const QByteArray Head = "Extended information:\r\n";

// The blocks of a typical reply, in CR LF form; other line ends are made
// from it.
const QByteArray Typical = "+-1\r\n"
                           "+INFO: 0Readme\t/docs/readme\thost\t70\t+\r\n"
                           "+VIEWS:\r\n"
                           " Text/plain: <2k>\r\n"
                           " application/postscript En_US: <10k>\r\n"
                           "+ABSTRACT:\r\n"
                           " What the readme says.\r\n"
                           ".\r\n";
const QByteArray TypicalShown = Head + "Extended view info:\r\n"
                                       "Text/plain: <2k>\r\n"
                                       "application/postscript En_US: <10k>\r\n"
                                       "Abstract:\r\n"
                                       "What the readme says.\r\n";
const QList<QByteArray> TypicalViews{"Text/plain: <2k>", "application/postscript En_US: <10k>"};

QByteArray withLineEnds(QByteArray text, const QByteArray &end)
{
    return text.replace("\r\n", end);
}
}

class TestAttributes : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void listsGrowAndTextIsReplaced();
    void largeReplyIsLinear();
};

void TestAttributes::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<QList<QByteArray>>("views");
    QTest::addColumn<QList<QByteArray>>("asks");
    const QList<QByteArray> no;

    QTest::newRow("header, info heading and end line: nothing to show")
        << QByteArray("+-1\r\n+INFO: 0Readme\t/r\th\t70\t+\r\n.\r\n") << None << no << no;
    QTest::newRow("empty text") << QByteArray() << None << no << no;
    QTest::newRow("info, views and abstract") << Typical << TypicalShown << TypicalViews << no;
    QTest::newRow("LF only") << withLineEnds(Typical, "\n") << TypicalShown << TypicalViews << no;
    QTest::newRow("CR only") << withLineEnds(Typical, "\r") << TypicalShown << TypicalViews << no;
    QTest::newRow("blank lines between") << withLineEnds(Typical, "\r\n\r\n\n\r") << TypicalShown << TypicalViews << no;
    QTest::newRow("one abstract line is shown")
        << QByteArray("+ABSTRACT:\r\n Only line.\r\n") << Head + "Abstract:\r\nOnly line.\r\n" << no << no;
    QTest::newRow("ask lines go to the ask list only")
        << QByteArray("+INFO: 1Form\t/f\th\t70\t?\r\n+ASK:\r\n Ask: Name?\r\n Choose: Size\tS\tM\r\n.\r\n")
        << Head + "Ask info was found\r\n" << no << QList<QByteArray>{"Ask: Name?", "Choose: Size\tS\tM"};
    QTest::newRow("a last line without line end is lost")
        << QByteArray("+ABSTRACT:\r\n First.\r\n Second.") << Head + "Abstract:\r\nFirst.\r\n" << no << no;
    QTest::newRow("the end line stops the parse")
        << QByteArray("+VIEWS:\r\n Text/plain: <1k>\r\n.\r\n Image/gif: <5k>\r\n+ABSTRACT:\r\n After.\r\n")
        << Head + "Extended view info:\r\nText/plain: <1k>\r\n" << QList<QByteArray>{"Text/plain: <1k>"} << no;
    QTest::newRow("data lines before any heading are shown")
        << QByteArray("Error: no such item\r\nAsk the admin\r\n.\r\n")
        << Head + "Error: no such item\r\nAsk the admin\r\n" << no << no;
    QTest::newRow("unknown headings and length headers are shown as they came")
        << QByteArray("+-2\r\n+1234\r\n+MODDATE: today\r\n A date.\r\n")
        << Head + "+-2\r\n+1234\r\n+MODDATE: today\r\nA date.\r\n" << no << no;
    QTest::newRow("admin block")
        << QByteArray("+ADMIN:\r\n Admin: Someone <a@b>\r\n Mod-Date: now\r\n")
        << Head + "Administrative info:\r\nAdmin: Someone <a@b>\r\nMod-Date: now\r\n" << no << no;
    QTest::newRow("only spaces are removed in front, not TABs")
        << QByteArray("+VIEWS:\r\n \t Text/plain\r\n+ABSTRACT:\r\n\tindented\r\n")
        << Head + "Extended view info:\r\n\t Text/plain\r\nAbstract:\r\n\tindented\r\n"
        << QList<QByteArray>{"\t Text/plain"} << no;
    QTest::newRow("headings match anywhere on a plus line, first kind wins")
        << QByteArray("++VIEWS\r\n a view\r\n+X+INFO+VIEWS\r\n hidden info is shown\r\n")
        << Head + "Extended view info:\r\na view\r\nhidden info is shown\r\n" << QList<QByteArray>{"a view"} << no;
    QTest::newRow("headings are case-sensitive")
        << QByteArray("+views:\r\n Text/plain\r\n") << Head + "+views:\r\nText/plain\r\n" << no << no;
    QTest::newRow("+-1 between blocks is ignored, other minus headers are not")
        << QByteArray("+ABSTRACT:\r\n+-1\r\n a\r\n+-10\r\n b\r\n")
        << Head + "Abstract:\r\na\r\n+-10\r\nb\r\n" << no << no;
    QTest::newRow("a view line of spaces is an empty view")
        << QByteArray("+VIEWS:\r\n   \r\n") << Head + "Extended view info:\r\n\r\n" << QList<QByteArray>{""} << no;
    QTest::newRow("bytes are kept as they came")
        << QByteArray("+ABSTRACT:\r\n caf\xc3\xa9 \xff\x00z\r\n", 24)
        << Head + QByteArray("Abstract:\r\ncaf\xc3\xa9 \xff\x00z\r\n", 22) << no << no;
}

void TestAttributes::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);
    QFETCH(QList<QByteArray>, views);
    QFETCH(QList<QByteArray>, asks);
    CBookmark item('0', "Readme", "/docs/readme\t+", "host", 70);
    parseAttributeBlocks(item, text);
    QCOMPARE(item.attributeText(), shown);
    QCOMPARE(item.viewLines(), views);
    QCOMPARE(item.askLines(), asks);
}

void TestAttributes::listsGrowAndTextIsReplaced()
{
    // The directory parses each item's lines into an item that may already
    // know its views; the text is the new one, the lists grow.
    CBookmark item;
    item.setAttributeText("old text\r\n");
    item.appendViewLine("Old/view");
    parseAttributeBlocks(item, "+VIEWS:\r\n New/view\r\n+ASK:\r\n Ask: Q\r\n");
    QCOMPARE(item.attributeText(), Head + "Extended view info:\r\nNew/view\r\nAsk info was found\r\n");
    QCOMPARE(item.viewLines(), (QList<QByteArray>{"Old/view", "New/view"}));
    QCOMPARE(item.askLines(), QList<QByteArray>{"Ask: Q"});

    // Nothing to show still replaces the old text, and keeps the lists.
    parseAttributeBlocks(item, "+INFO: x\r\n");
    QCOMPARE(item.attributeText(), None);
    QCOMPARE(item.viewLines().size(), 2);
}

void TestAttributes::largeReplyIsLinear()
{
    // A few megabytes of short lines: cutting lines off the front of the
    // text one by one would take minutes.
    QByteArray text = "+ABSTRACT:\r\n";
    const QByteArray line = " x\r\n\r\n";
    text.reserve(text.size() + 700000 * line.size());
    for (int i = 0; i < 700000; ++i)
        text += line;
    QElapsedTimer timer;
    timer.start();
    CBookmark item;
    parseAttributeBlocks(item, text);
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(item.attributeText().size(), Head.size() + 11 + 700000 * 3);
}

QTEST_GUILESS_MAIN(TestAttributes)
#include "tst_attributes.moc"
