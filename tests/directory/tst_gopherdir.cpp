// The directory document: menu chunks into items, Gopher+ attribute groups,
// the limits that keep a hostile server from growing it, the one retry of an
// empty Gopher+ menu, find, copy, clear and the command rules.
#include <QtTest>

#include "core/attributes.h"
#include "core/commandids.h"
#include "core/itemurl.h"
#include "core/text.h"
#include "directory/model/gopherdir.h"
#include "tests/support/testservices.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {

// The directory's notices as numbers, so the recorded sequence compares in one line.
namespace DirHint {
enum : int { ItemsAdded = 1, SelectLine = 2, MenuComplete = 3, Cleared = 4 };
}
class DirUnderTest : public CGopherDir {
public:
    using CGopherDir::CGopherDir;
    void setItem(const CBookmark &item) { item.copyInto(m_item); }
};

struct Hint {
    int hint;
    DirRows rows;
};

class HintRecorder : public DocumentObserver {
public:
    void documentChanged(CDocument *, const DocumentNotice &notice) override
    {
        if (const auto *added = notice.as<DirItemsAdded>())
            hints.append({DirHint::ItemsAdded, added->rows});
        else if (const auto *selected = notice.as<DirLineSelected>())
            hints.append({DirHint::SelectLine, DirRows{selected->item, 1}});
        else if (notice.is<DirMenuComplete>())
            hints.append(Hint{DirHint::MenuComplete, DirRows{}});
        else if (notice.is<DirCleared>())
            hints.append(Hint{DirHint::Cleared, DirRows{}});
        else
            hints.append(Hint{0, DirRows{}});
    }
    QList<int> kinds() const
    {
        QList<int> out;
        for (const Hint &h : hints)
            out.append(h.hint);
        return out;
    }
    // Every new-items hint must continue where the last one stopped.
    qsizetype announcedItems() const
    {
        qsizetype next = 0;
        for (const Hint &h : hints) {
            if (h.hint == DirHint::Cleared)
                next = 0;
            if (h.hint != DirHint::ItemsAdded)
                continue;
            if (h.rows.first != next)
                return -1;
            next += h.rows.count;
        }
        return next;
    }
    QList<Hint> hints;
};

// Feeds the reply in chunks of the given sizes (the last size repeats);
// true when the document recognised the end by itself.
bool feed(CTarnwickDoc &doc, const QByteArray &reply, const QList<int> &sizes)
{
    qsizetype pos = 0;
    for (int i = 0; pos < reply.size(); ++i) {
        const QByteArray chunk = reply.mid(pos, sizes.value(i, sizes.last()));
        pos += chunk.size();
        if (doc.receive(chunk))
            return true;
    }
    return false;
}

QList<QByteArray> titles(const CGopherDir &doc)
{
    QList<QByteArray> out;
    for (qsizetype i = 0; i < doc.itemCount(); ++i)
        out.append(doc.itemAt(i)->title());
    return out;
}

QByteArray menuLine(char type, const QByteArray &title, const QByteArray &plus = "")
{
    QByteArray line = type + title + "\t/" + title + "\tgopher.example\t70";
    if (!plus.isEmpty())
        line += '\t' + plus;
    return line;
}

CBookmark dirItem(quint16 port, const QByteArray &selector)
{
    return CBookmark('1', "Menu", selector, "127.0.0.1", port);
}
}

class TestGopherDir : public QObject {
    Q_OBJECT
private slots:
    void itemsOfTheSameServerInheritTls_data();
    void itemsOfTheSameServerInheritTls();
    void menuLines_data();
    void menuLines();
    void gopherPlusGroups_data();
    void gopherPlusGroups();
    void attributeTextIsCappedLineByLine();
    void overLongLineIsCut();
    void utf8TitleIsCutAtACharacter_data();
    void utf8TitleIsCutAtACharacter();
    void keptErrorReplyIsNoMenu_data();
    void keptErrorReplyIsNoMenu();
    void storedItemsBuildWhatTheLineMakes_data();
    void storedItemsBuildWhatTheLineMakes();
    void storedItemsReadInAnyOrder();
    void storedItemsAreCompact();
    void releasedItemsGiveTheirBlocksBack();
    void stopsAtTheItemLimit_data();
    void stopsAtTheItemLimit();
    void stopsAtTheByteLimit();
    void retryOfEmptyGopherPlusMenu_data();
    void retryOfEmptyGopherPlusMenu();
    void reloadEmptiesTheListFirst();
    void findAndFindAgain();
    void findUpwardsWrapsAtTheTop();
    void badFindPatternChangesNothing();
    void copyTitles();
    void hundredThousandLines();
    void commandRules();
};

void TestGopherDir::menuLines_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<int>>("chunks");
    QTest::addColumn<QList<QByteArray>>("titles");
    QTest::addColumn<bool>("endLine");   // completes without waiting for the close

    const QByteArray a = menuLine('1', "Alpha"), b = menuLine('0', "Beta"), c = menuLine('7', "Gamma");
    const QList<QByteArray> abc{"Alpha", "Beta", "Gamma"};
    const QByteArray crlf = a + "\r\n" + b + "\r\n" + c + "\r\n.\r\n";
    QTest::newRow("CR LF, one chunk") << crlf << QList<int>{4096} << abc << true;
    QTest::newRow("CR LF, one byte at a time") << crlf << QList<int>{1} << abc << true;
    QTest::newRow("lines split across chunks") << crlf << QList<int>{7, 30, 13} << abc << true;
    QTest::newRow("CR LF split between chunks") << crlf << QList<int>{int(a.size()) + 1, 4096} << abc << true;
    QTest::newRow("LF only with blank lines") << a + "\n\n" + b + "\n\n\n" + c + "\n.\n" << QList<int>{5} << abc << true;
    QTest::newRow("CR only") << a + "\r" + b + "\r" + c + "\r.\r" << QList<int>{9} << abc << true;
    QTest::newRow("CR alone, then LF alone, then both")
        << a + "\r" + b + "\n" + c + "\r\n.\r\n" << QList<int>{4096} << abc << true;
    QTest::newRow("blank and tab-only lines skipped")
        << a + "\r\n \t \r\n\t\r\n" + b + "\r\n" + c + "\r\n.\r\n" << QList<int>{4096} << abc << true;
    QTest::newRow("+ and indented lines are no items")
        << "+-2 stray\r\n" + a + "\r\n+VIEWS:\r\n text/plain: <1k>\r\n" + b + "\r\n" + c + "\r\n.\r\n"
        << QList<int>{4096} << abc << true;
    QTest::newRow("nothing after the end line counts")
        << crlf + menuLine('1', "After") + "\r\n" << QList<int>{3} << abc << true;
    QTest::newRow("no end line: the close ends it, last line unterminated")
        << a + "\r\n" + b + "\r\n" + c << QList<int>{11} << abc << false;
    QTest::newRow("end line cut off by the close") << a + "\r\n" + b + "\r\n" + c + "\r\n." << QList<int>{4096}
                                                   << abc << false;
    QTest::newRow("malformed lines become items") << QByteArray("no tabs at all\r\n.\r\n") << QList<int>{4096}
                                                  << QList<QByteArray>{"no tabs at all"} << true;
}

void TestGopherDir::menuLines()
{
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, chunks);
    QFETCH(QList<QByteArray>, titles);
    QFETCH(bool, endLine);
    TestServices s;
    // Outlives the document, which tells its observers of its closing.
    HintRecorder views;
    DirUnderTest doc(s);
    doc.addObserver(&views);
    QCOMPARE(feed(doc, reply, chunks), endLine);
    if (!endLine) {
        QVERIFY(!doc.isMenuComplete());
        doc.finish();
    }
    QCOMPARE(::titles(doc), titles);
    QCOMPARE(doc.totalItems(), titles.size());
    QCOMPARE(views.announcedItems(), titles.size());
    QCOMPARE(views.kinds().count(DirHint::MenuComplete), 1);
    QCOMPARE(views.hints.last().hint, int(DirHint::MenuComplete));
    const QString done = QStringLiteral("Received %1 menu items ... done").arg(titles.size());
    QCOMPARE(s.statusFor(&doc).last(), done);
    // The close that follows an end line changes nothing.
    const QList<Hint> before = views.hints;
    doc.finish();
    QCOMPARE(doc.itemCount(), titles.size());
    QCOMPARE(views.hints.size(), before.size());
}

void TestGopherDir::gopherPlusGroups_data()
{
    QTest::addColumn<bool>("endLine");
    QTest::addColumn<int>("chunk");
    QTest::newRow("end line, one chunk") << true << 4096;
    QTest::newRow("end line, byte by byte") << true << 1;
    QTest::newRow("closed without end line (pygopherd)") << false << 4096;
    QTest::newRow("closed without end line, byte by byte") << false << 1;
}

void TestGopherDir::gopherPlusGroups()
{
    QFETCH(bool, endLine);
    QFETCH(int, chunk);
    const QByteArray admin = "+ADMIN:\r\n Admin: Bob <bob@example>\r\n Mod-Date: <19940101000000>\r\n";
    const QByteArray views = "+VIEWS:\r\n text/plain: <2k>\r\n application/postscript: <10k>\r\n";
    QByteArray reply = "+-1\r\n"
                       " stray before any item\r\n"
                       "+INFO: " + menuLine('1', "Docs", "+") + "\r\n" + admin
                     + "+INFO: " + menuLine('0', "Paper", "+") + "\r\n" + views;
    if (endLine)
        reply += ".\r\n";
    TestServices s;
    HintRecorder hints;
    DirUnderTest doc(s);
    doc.addObserver(&hints);
    feed(doc, reply, {chunk});
    if (!endLine) {
        // The last group waits for whatever could still belong to it.
        QCOMPARE(doc.itemCount(), 1);
        doc.finish();
    }
    QCOMPARE(::titles(doc), (QList<QByteArray>{"Docs", "Paper"}));
    const CBookmark &docs = *doc.itemAt(0);
    const CBookmark &paper = *doc.itemAt(1);
    QVERIFY(docs.isGopherPlus());
    QCOMPARE(docs.attributeText(), QByteArray("Extended information:\r\nAdministrative info:\r\n"
                                              "Admin: Bob <bob@example>\r\nMod-Date: <19940101000000>\r\n"));
    // Each group is exactly what the attribute parser makes of its lines.
    CBookmark expected = CBookmark::fromMenuLine(menuLine('0', "Paper", "+"));
    parseAttributeBlocks(expected, views);
    QCOMPARE(paper.attributeText(), expected.attributeText());
    QCOMPARE(paper.viewLines(), (QList<QByteArray>{"text/plain: <2k>", "application/postscript: <10k>"}));
    QVERIFY(docs.viewLines().isEmpty());
    QCOMPARE(hints.announcedItems(), 2);
    QCOMPARE(s.statusFor(&doc).last(), QStringLiteral("Received 2 menu items ... done"));
}

void TestGopherDir::attributeTextIsCappedLineByLine()
{
    // 400 lines of 100 bytes would be 40,800 bytes with their line ends; the
    // lines that no longer fit are dropped, a short one after them still fits.
    QByteArray reply = "+INFO: " + menuLine('0', "Big", "+") + "\r\n+ABSTRACT:\r\n";
    for (int i = 0; i < 400; ++i)
        reply += ' ' + QByteArray::number(i).rightJustified(4, '0') + QByteArray(95, 'x') + "\r\n";
    reply += " tail\r\n.\r\n";
    TestServices s;
    DirUnderTest doc(s);
    QVERIFY(feed(doc, reply, {4096}));
    QCOMPARE(doc.itemCount(), 1);
    const QByteArray text = doc.itemAt(0)->attributeText();
    // "+ABSTRACT:\r\n" takes 12 bytes; then 321 lines of 102 bytes fit in 32,765.
    QVERIFY(text.contains("0320xxx"));
    QVERIFY(!text.contains("0321xxx"));
    QVERIFY(text.endsWith("tail\r\n"));
}

void TestGopherDir::overLongLineIsCut()
{
    TestServices s;
    DirUnderTest doc(s);
    const QByteArray chunk(4096, 'x');
    qsizetype largest = 0;
    doc.receive("1");
    for (int i = 0; i < 512; ++i) {   // 2 MiB without a line end
        doc.receive(chunk);
        largest = qMax(largest, doc.heldBytes());
    }
    QVERIFY2(largest <= CGopherDir::MaxLineLength + chunk.size(), qPrintable(QString::number(largest)));
    QVERIFY(feed(doc, "yyyy\r\n" + menuLine('1', "Next") + "\r\n.\r\n", {4096}));
    QCOMPARE(doc.itemCount(), 2);
    const QByteArray cut = doc.itemAt(0)->title();
    QVERIFY(cut.size() <= CGopherDir::MaxLineLength);
    QVERIFY(!cut.contains('y'));   // the dropped tail does not come back
    QCOMPARE(doc.itemAt(1)->title(), QByteArray("Next"));
    QCOMPARE(doc.bytesReceived(), quint64(1 + 512 * 4096 + 6 + menuLine('1', "Next").size() + 5));

    // Closed in the middle of an endless line: the kept head is the last item.
    TestServices t;
    DirUnderTest endless(t);
    endless.receive("iNever ends ");
    for (int i = 0; i < 64; ++i)
        endless.receive(chunk);
    endless.finish();
    QCOMPARE(endless.itemCount(), 1);
    QCOMPARE(endless.itemAt(0)->title().size(), CGopherDir::MaxLineLength - 1);
}

void TestGopherDir::utf8TitleIsCutAtACharacter_data()
{
    QTest::addColumn<QByteArray>("head");       // type letter and any bytes before the title's repeats
    QTest::addColumn<QByteArray>("character");  // repeated past the cut
    QTest::addColumn<int>("chunk");
    QTest::addColumn<bool>("lineEnd");          // false: the server closes in the line
    QTest::addColumn<bool>("utf8");             // the kept title reads as UTF-8
    const QByteArray e = "\xc3\xa9", euro = "\xe2\x82\xac", emoji = "\xf0\x9f\x98\x80";
    // Each head puts the cut inside a character.
    QTest::newRow("two-byte character, line end in the same chunk") << QByteArray("0") << e << (1 << 20) << true << true;
    QTest::newRow("two-byte character, endless line in 4 KiB chunks") << QByteArray("0") << e << 4096 << true << true;
    QTest::newRow("three-byte character, closed in the line") << QByteArray("0x") << euro << 4096 << false << true;
    QTest::newRow("four-byte character, byte by byte at the cut") << QByteArray("0") << emoji << 7 << true << true;
    QTest::newRow("Latin-1 is cut at the limit") << QByteArray("0") << QByteArray("\xe9\xe9") << 4096 << true << false;
}

void TestGopherDir::utf8TitleIsCutAtACharacter()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, character);
    QFETCH(int, chunk);
    QFETCH(bool, lineEnd);
    QFETCH(bool, utf8);
    QByteArray line = head;
    while (line.size() < CGopherDir::MaxLineLength + 4096)
        line += character;
    TestServices s;
    DirUnderTest doc(s);
    feed(doc, lineEnd ? line + "\r\n" + menuLine('0', "Next") + "\r\n.\r\n" : line, {chunk});
    if (!lineEnd)
        doc.finish();
    QCOMPARE(doc.itemCount(), lineEnd ? 2 : 1);
    const QByteArray title = doc.itemAt(0)->title();
    QVERIFY(line.sliced(1).startsWith(title));
    QCOMPARE(title.isValidUtf8(), utf8);
    QVERIFY2(title.size() <= CGopherDir::MaxLineLength - 1 && title.size() >= CGopherDir::MaxLineLength - 4,
             qPrintable(QString::number(title.size())));
    if (utf8)
        QCOMPARE(displayText(title), QString::fromUtf8(title));
    else
        QCOMPARE(title.size(), CGopherDir::MaxLineLength - 1);
    if (lineEnd)
        QCOMPARE(doc.itemAt(1)->title(), QByteArray("Next"));
}

void TestGopherDir::keptErrorReplyIsNoMenu_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("selector");
    const QByteArray viewRequest = "/m\t+application/gopher+-menu";
    QTest::newRow("--1 error, end line still to come") << QByteArray("--1\r\n1 Item not found\r\nsorry") << QByteArray("/m");
    QTest::newRow("--2 error, ends at the close") << QByteArray("--2\r\n2 Busy, try later\r\n") << QByteArray("/m");
    QTest::newRow("error to a menu view request: no retry")
        << QByteArray("--1\r\n1 No such menu view\r\n") << viewRequest;
}

void TestGopherDir::itemsOfTheSameServerInheritTls_data()
{
    QTest::addColumn<bool>("directoryTls");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("tls");
    QTest::newRow("same host and port") << true << QByteArray("0A\t/a\t127.0.0.1\t7443") << true;
    QTest::newRow("same host, trailing dot") << true << QByteArray("0A\t/a\t127.0.0.1.\t7443") << true;
    QTest::newRow("same host, other port") << true << QByteArray("0A\t/a\t127.0.0.1\t70") << false;
    QTest::newRow("other host, same port") << true << QByteArray("0A\t/a\tgopher.example\t7443") << false;
    QTest::newRow("plain directory") << false << QByteArray("0A\t/a\t127.0.0.1\t7443") << false;
}

void TestGopherDir::itemsOfTheSameServerInheritTls()
{
    QFETCH(bool, directoryTls);
    QFETCH(QByteArray, line);
    TestServices s;
    DirUnderTest doc(s);
    CBookmark item = dirItem(7443, "/");
    item.setTls(directoryTls);
    doc.setItem(item);
    feed(doc, line + "\r\n.\r\n", {4096});
    QCOMPARE(doc.itemCount(), 1);
    QTEST(doc.itemAt(0)->isTls(), "tls");
    // The current line's item is the one the commands open.
    doc.setCurrentIndex(0);
    QTEST(doc.GetItem().isTls(), "tls");
}

void TestGopherDir::keptErrorReplyIsNoMenu()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, selector);
    TestServices s;
    HintRecorder views;   // outlives the document it watches
    DirUnderTest doc(s);
    doc.setItem(dirItem(70, selector));
    doc.addObserver(&views);
    feed(doc, reply, {4096});
    QVERIFY(doc.serverError());
    // Cancel, and keep what arrived rather than close the window.
    s.answers.enqueue(MsgAnswer::Cancel);
    doc.cancelled();
    QCOMPARE(s.prompts.size(), 1);
    QVERIFY(s.prompts.first().text.contains("has been cancelled"));
    QCOMPARE(doc.itemCount(), 0);
    QCOMPARE(views.announcedItems(), 0);
    QVERIFY(s.closedDocuments.isEmpty());
    QVERIFY(!s.statusFor(&doc).contains("Retrying directory ..."));
    QCOMPARE(doc.item().request(), selector + "\r\n");
}

void TestGopherDir::storedItemsBuildWhatTheLineMakes_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("attributes");
    QTest::newRow("ordinary") << QByteArray("0About this server\t/about\tGopher.Example\t70") << QByteArray();
    QTest::newRow("Gopher+ with its group")
        << QByteArray("1Docs\t/docs\th\t70\t+") << QByteArray("+ADMIN:\r\n Admin: Bob <bob@example>\r\n");
    QTest::newRow("ask form") << QByteArray("0Form\t/f\th\t70\t?") << QByteArray();
    QTest::newRow("telnet without a port") << QByteArray("8Login\t\tbbs.example\t") << QByteArray();
    QTest::newRow("no tabs: an error item") << QByteArray("no tabs at all") << QByteArray();
    QTest::newRow("no title") << QByteArray("\t/x\th\t70") << QByteArray();
    QTest::newRow("not a type letter") << QByteArray("xodd\t/x\th\t70") << QByteArray();
    QTest::newRow("information line") << QByteArray("iJust text\t\terror.host\t0") << QByteArray();
    QTest::newRow("no host") << QByteArray("0Nowhere\t/n\t\t70") << QByteArray();
    QTest::newRow("port out of range") << QByteArray("0Far\t/f\tH\t99999") << QByteArray();
    QTest::newRow("fields after the Gopher+ mark") << QByteArray("1More\t/m\th\t70\t+\textra\tmore") << QByteArray();
    QTest::newRow("a line of 64 KiB") << QByteArray("0" + QByteArray(CGopherDir::MaxLineLength - 1, 'y'))
                                      << QByteArray();
}

void TestGopherDir::storedItemsBuildWhatTheLineMakes()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, attributes);
    CBookmark expected = CBookmark::fromMenuLine(line);
    if (!attributes.isEmpty())
        parseAttributeBlocks(expected, attributes);
    CDirItemStore store;
    QVERIFY(store.add("1Before\t/b\th\t70", {}));
    QVERIFY(store.add(line, attributes));
    QVERIFY(store.add("1After\t/a\th\t70", "+ABSTRACT:\r\n Not this one\r\n"));
    const CBookmark built = store.item(1);
    QCOMPARE(built.type(), expected.type());
    QCOMPARE(built.title(), expected.title());
    QCOMPARE(built.request(), expected.request());
    QCOMPARE(built.host(), expected.host());
    QCOMPARE(built.port(), expected.port());
    QCOMPARE(built.flags(), expected.flags());
    QCOMPARE(built.attributeText(), expected.attributeText());
    QCOMPARE(built.viewLines(), expected.viewLines());
    // What a list row reads in place is what the item says.
    QCOMPARE(store.title(1).toByteArray(), expected.title());
    QCOMPARE(store.type(1), expected.type());
    QCOMPARE(store.flags(1), expected.flags());
    // What a dump prints from the line in place is what the item says.
    const CBookmark::MenuLineFields fields = CBookmark::menuLineFields(store.line(1));
    QCOMPARE(fields.title.toByteArray(), expected.title());
    QCOMPARE(fields.selector.toByteArray(), expected.bareSelector() + expected.requestSuffix());
    QCOMPARE(CBookmark::asciiLower(fields.host), expected.host());
    QCOMPARE(fields.port, expected.port());
    // A retype sticks to the stored item and to nothing else, and a second
    // one can give the item its first type back.
    store.setType(1, '!');
    QCOMPARE(store.item(1).type(), '!');
    QCOMPARE(store.type(1), '!');
    QCOMPARE(store.line(1).toByteArray(), line);
    QCOMPARE(store.item(2).title(), QByteArray("After"));
    QCOMPARE(store.item(0).type(), '1');
    store.setType(1, expected.type());
    QCOMPARE(store.type(1), expected.type());
    QCOMPARE(store.item(1).type(), expected.type());
}

void TestGopherDir::storedItemsReadInAnyOrder()
{
    // Lines of many lengths (one- and two-byte lengths, some with attribute
    // lines, some that make items of another type than their first byte),
    // over several blocks: whatever order they are read in, forwards,
    // backwards or by strides that cross groups and blocks, each reads as
    // it was stored.
    const auto line = [](qsizetype i) {
        if (i % 97 == 5)
            return "no tabs " + QByteArray::number(i);
        if (i % 89 == 3)
            return "+INFO-like " + QByteArray::number(i) + "\t/p\th\t70";
        return QByteArray(1, "0179"[i % 4]) + "Item " + QByteArray::number(i) + "\t/s/"
               + QByteArray(i % 300, 'p') + "\th\t70";
    };
    const auto attributes = [](qsizetype i) {
        return i % 7 == 0 ? " Admin: " + QByteArray::number(i) + "\r\n" : QByteArray();
    };
    CDirItemStore store;
    const qsizetype lines = 3 * CDirItemStore::BlockSize / 160;
    std::vector<quint32> plus;
    for (qsizetype i = 0; i < lines; ++i) {
        QVERIFY(store.add(line(i), attributes(i)));
        if (line(i).startsWith('+'))
            plus.push_back(quint32(i));
    }
    QVERIFY(store.bytesAllocated() >= 3 * CDirItemStore::BlockSize);
    QCOMPARE(store.plusItems(), plus);
    const auto check = [&](qsizetype i) {
        const CBookmark expected = CBookmark::fromMenuLine(line(i));
        return store.line(i) == line(i) && store.attributeLines(i) == attributes(i)
               && store.type(i) == expected.type() && store.flags(i) == expected.flags();
    };
    for (qsizetype i = lines - 1; i >= 0; --i)
        QVERIFY2(check(i), qPrintable(QString::number(i)));
    for (const qsizetype stride : {1, 15, 16, 17, 1001}) {
        for (qsizetype i = 0; i < lines; i += stride)
            QVERIFY2(check(i), qPrintable(QString::number(i)));
    }
}

void TestGopherDir::storedItemsAreCompact()
{
    // A million short lines: the store takes the bytes of the lines as
    // received (each line's end makes room for its header and length), a
    // block partly filled and half a byte an item of index, where whole
    // items took some 300 bytes each.
    CDirItemStore store;
    qsizetype lineBytes = 0;
    for (int i = 0; i < 1000000; ++i) {
        const QByteArray line = "0Entry " + QByteArray::number(i) + "\t/e/" + QByteArray::number(i) + "\th\t70";
        QVERIFY(store.add(line, {}));
        lineBytes += line.size() + 2;   // with its line end, as received
    }
    qInfo("%lld bytes of lines stored in %lld bytes", qlonglong(lineBytes), qlonglong(store.bytesAllocated()));
    QVERIFY2(store.bytesAllocated() <= lineBytes + CDirItemStore::BlockSize + 1000000 / 2,
             qPrintable(QString::number(store.bytesAllocated())));
    QCOMPARE(store.title(999999).toByteArray(), QByteArray("Entry 999999"));
}

void TestGopherDir::releasedItemsGiveTheirBlocksBack()
{
    // Three blocks and a bit of lines that take 64 bytes each when stored
    // (62 bytes and 2 of record); the dump lets go of what it printed,
    // block by block, and the items after it still read right.
    const auto line = [](qsizetype i) {
        return "0Entry " + QByteArray::number(i).rightJustified(8, '0') + "\t/e\th\t70" + QByteArray(39, 'x');
    };
    const auto title = [](qsizetype i) { return "Entry " + QByteArray::number(i).rightJustified(8, '0'); };
    const qsizetype perBlock = CDirItemStore::BlockSize / 64;
    const qsizetype lines = 3 * perBlock + 100;
    const qsizetype printed = 2 * perBlock + 7;

    TestServices services;
    CGopherDir doc(services);
    QByteArray reply;
    for (qsizetype i = 0; i < lines; ++i)
        reply += line(i) + "\r\n";
    reply += ".\r\n";
    QVERIFY(feed(doc, reply, {1 << 20}));
    QCOMPARE(doc.itemCount(), lines);
    doc.releaseItemsBefore(printed);
    QVERIFY(!doc.itemAt(0));
    QVERIFY(!doc.itemAt(printed - 1));
    QCOMPARE(doc.itemAt(printed)->title(), title(printed));
    QCOMPARE(doc.itemAt(lines - 1)->title(), title(lines - 1));
    doc.setCurrentIndex(3);
    QCOMPARE(doc.currentLine(), qsizetype(-1));

    // The store itself: only blocks wholly before the first kept item go,
    // and releasing everything keeps the block still being filled.
    CDirItemStore store;
    for (qsizetype i = 0; i < lines; ++i)
        QVERIFY(store.add(line(i), {}));
    const qsizetype full = store.bytesAllocated();
    store.releaseBefore(perBlock / 2);
    QCOMPARE(store.bytesAllocated(), full);
    store.releaseBefore(printed);
    QCOMPARE(store.bytesAllocated(), full - 2 * CDirItemStore::BlockSize);
    QCOMPARE(store.title(printed).toByteArray(), title(printed));
    store.releaseBefore(lines);
    QCOMPARE(store.bytesAllocated(), full - 3 * CDirItemStore::BlockSize);
    QVERIFY(store.add("0After\t/a\th\t70", {}));
    QCOMPARE(store.title(lines).toByteArray(), QByteArray("After"));
}

void TestGopherDir::stopsAtTheItemLimit_data()
{
    QTest::addColumn<QByteArray>("group");   // the lines of one item
    QTest::addColumn<qsizetype>("groups");
    QTest::addColumn<bool>("endLine");
    const QByteArray plain = "0x\t/x\th\t70\r\n";
    const QByteArray plus = "+INFO: 0x\t/x\th\t70\t+\r\n+ADMIN:\r\n Admin: A <a@h>\r\n";
    const qsizetype max = CGopherDir::MaxItems;
    QTest::newRow("as many items as a directory keeps") << plain << max << true;
    QTest::newRow("one item more") << plain << max + 1 << true;
    QTest::newRow("an endless menu") << plain << max + 50000 << false;
    QTest::newRow("an endless Gopher+ attribute menu") << plus << max + 50000 << false;
}

void TestGopherDir::stopsAtTheItemLimit()
{
    QFETCH(QByteArray, group);
    QFETCH(qsizetype, groups);
    QFETCH(bool, endLine);
    QByteArray reply;
    reply.reserve(group.size() * groups + 3);
    for (qsizetype i = 0; i < groups; ++i)
        reply += group;
    if (endLine)
        reply += ".\r\n";
    TestServices s;
    HintRecorder views;   // outlives the document it watches
    DirUnderTest doc(s);
    doc.setItem(dirItem(70, "/big\t$"));
    doc.addObserver(&views);

    // Fed as a server sends it, until the document says the reply is over.
    qsizetype fed = 0;
    bool ended = false;
    while (fed < reply.size() && !ended) {
        const QByteArray chunk = reply.mid(fed, 65536);
        fed += chunk.size();
        ended = doc.receive(chunk);
    }
    QVERIFY(ended);
    const qsizetype max = CGopherDir::MaxItems;
    const bool cut = groups > max;
    QCOMPARE(doc.itemCount(), qMin(groups, max));
    QCOMPARE(doc.totalItems(), doc.itemCount());
    QCOMPARE(doc.isCutAtLimit(), cut);
    QCOMPARE(views.announcedItems(), doc.itemCount());
    QCOMPARE(views.kinds().count(DirHint::MenuComplete), 1);
    const QString limit = "This directory has more than 1,000,000 items; only the first 1,000,000 are shown.";
    if (cut) {
        // Stopped soon after the limit, not at the end of what was sent.
        QVERIFY2(fed <= max * group.size() + 2 * 65536, qPrintable(QString::number(fed)));
        QCOMPARE(s.statusFor(&doc).last(), limit);
        QCOMPARE(s.prompts.size(), 1);
        QCOMPARE(s.prompts.first().text, limit);
    } else {
        QCOMPARE(s.statusFor(&doc).last(), QStringLiteral("Received 1000000 menu items ... done"));
        QVERIFY(s.prompts.isEmpty());
    }
    // What it has is kept whole, Gopher+ groups included.
    const CBookmark last = *doc.itemAt(doc.itemCount() - 1);
    QCOMPARE(last.title(), QByteArray("x"));
    QCOMPARE(last.attributeText().contains("Admin: A <a@h>"), group.startsWith('+'));
    // The close that follows changes nothing.
    doc.finish();
    QCOMPARE(doc.itemCount(), qMin(groups, max));
    QCOMPARE(s.prompts.size(), cut ? 1 : 0);
}

void TestGopherDir::stopsAtTheByteLimit()
{
    // Few but long lines: 60 KiB each fill the store's bytes long before
    // its item count.
    const QByteArray line = "0" + QByteArray(60 * 1024, 'w') + "\t/w\th\t70\r\n";
    TestServices s;
    DirUnderTest doc(s);
    bool ended = false;
    int sent = 0;
    for (; sent < 10000 && !ended; ++sent)
        ended = doc.receive(line);
    QVERIFY(ended);
    QVERIFY(doc.isCutAtLimit());
    QVERIFY(sent < 5000);
    QVERIFY(doc.itemCount() > 4000);
    const QString text = QStringLiteral("This directory is larger than 256 MB; only its first %1,%2 items are shown.")
                             .arg(doc.itemCount() / 1000)
                             .arg(doc.itemCount() % 1000, 3, 10, QLatin1Char('0'));
    QCOMPARE(s.statusFor(&doc).last(), text);
    QCOMPARE(s.prompts.size(), 1);
    QCOMPARE(s.prompts.first().text, text);
    QCOMPARE(doc.itemAt(doc.itemCount() - 1)->title().size(), 60 * 1024);
}

void TestGopherDir::retryOfEmptyGopherPlusMenu_data()
{
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<Script>("first");
    QTest::addColumn<Script>("second");
    QTest::addColumn<QByteArray>("secondRequest");   // empty: no retry
    QTest::addColumn<QString>("finalStatus");

    const QByteArray menu = menuLine('0', "One") + "\r\n" + menuLine('0', "Two") + "\r\n.\r\n";
    const QByteArray viewRequest = "/m\t+application/gopher+-menu";
    QTest::newRow("closed at once, then a menu")
        << viewRequest << Script().expectLine().close() << Script().expectLine().send(menu).close()
        << QByteArray("/m\t$\r\n") << "Received 2 menu items ... done";
    QTest::newRow("an end line while the server holds on, then a menu")
        << viewRequest << Script().expectLine().send("+-1\r\n.\r\n").delay(3000).close()
        << Script().expectLine().send(menu).delay(3000).close() << QByteArray("/m\t$\r\n")
        << "Received 2 menu items ... done";
    QTest::newRow("empty twice: retried once, then empty")
        << viewRequest << Script().expectLine().close() << Script().expectLine().send(".\r\n").close()
        << QByteArray("/m\t$\r\n") << "Hm ... this directory SEEMS empty (received 3 bytes)";
    QTest::newRow("an empty attribute menu is not retried")
        << QByteArray("/m\t$") << Script().expectLine().send("\r\n").close() << Script() << QByteArray()
        << "Hm ... this directory SEEMS empty (received 2 bytes)";
}

void TestGopherDir::retryOfEmptyGopherPlusMenu()
{
    QFETCH(QByteArray, selector);
    QFETCH(Script, first);
    QFETCH(Script, second);
    QFETCH(QByteArray, secondRequest);
    QFETCH(QString, finalStatus);
    FixtureServer server;
    server.enqueueScript(first);
    server.enqueueScript(second);
    QVERIFY(server.start());
    TestServices s;
    DirUnderTest doc(s);
    QVERIFY(doc.OpenItem(dirItem(server.port(), selector)));
    QTRY_VERIFY_WITH_TIMEOUT(s.statusFor(&doc).contains(finalStatus), 2500);
    QCOMPARE(server.received(0), selector + "\r\n");
    const bool retried = !secondRequest.isEmpty();
    QCOMPARE(s.statusFor(&doc).contains("Retrying directory ..."), retried);
    if (retried) {
        QVERIFY(server.waitForConnections(2));
        QTRY_COMPARE(server.received(1), secondRequest);
        QCOMPARE(doc.item().request(), secondRequest);
    }
    // The window is known under the URL of what it fetches now, only.
    QCOMPARE(s.windows.size(), 1);
    QCOMPARE(s.windows.keys().first(), itemUrl(doc.item()));
    QTest::qWait(100);
    QCOMPARE(server.connectionCount(), retried ? 2 : 1);
    QVERIFY(s.closedDocuments.isEmpty());
}

void TestGopherDir::reloadEmptiesTheListFirst()
{
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().delay(200).send(menuLine('1', "A") + "\r\n.\r\n").close());
    QVERIFY(server.start());
    TestServices s;
    HintRecorder views;
    DirUnderTest doc(s);
    doc.addObserver(&views);
    QVERIFY(doc.OpenItem(dirItem(server.port(), "/")));
    QTRY_COMPARE(doc.itemCount(), 1);
    doc.setCurrentIndex(0);
    QTRY_VERIFY(!doc.isBusy());
    views.hints.clear();
    QVERIFY(doc.onCommand(Cmd::Reload));
    QCOMPARE(views.kinds(), QList<int>{DirHint::Cleared});
    QCOMPARE(doc.itemCount(), 0);
    QCOMPARE(doc.currentLine(), qsizetype(-1));
    QCOMPARE(&doc.GetItem(), &doc.item());
    QTRY_COMPARE(doc.itemCount(), 1);
    QCOMPARE(views.announcedItems(), 1);
    QCOMPARE(server.received(1), QByteArray("/\r\n"));
}

namespace {
void fill(DirUnderTest &doc, const QList<QByteArray> &titles)
{
    QByteArray reply;
    for (const QByteArray &t : titles)
        reply += menuLine('0', t) + "\r\n";
    feed(doc, reply + ".\r\n", {4096});
}
}

void TestGopherDir::findAndFindAgain()
{
    TestServices s;
    HintRecorder views;
    DirUnderTest doc(s);
    fill(doc, {"one", "Two cats", "three CAT and dog", "four", "five dog cat"});
    doc.addObserver(&views);

    doc.FindText("cat AND dog", true, false, false);
    QCOMPARE(views.hints.size(), 1);
    QCOMPARE(views.hints.last().hint, int(DirHint::SelectLine));
    QCOMPARE(views.hints.last().rows.first, qsizetype(2));
    QCOMPARE(views.hints.last().rows.count, qsizetype(1));
    QCOMPARE(doc.currentIndex(), qsizetype(3));
    QCOMPARE(doc.GetItem().title(), QByteArray("three CAT and dog"));

    doc.FindText("cat AND dog", true, false, false);   // Find again
    QCOMPARE(views.hints.last().rows.first, qsizetype(4));
    QCOMPARE(doc.currentIndex(), qsizetype(5));
    // Past the end: starts over at the top.
    doc.FindText("cat AND dog", true, false, false);
    QCOMPARE(views.hints.last().rows.first, qsizetype(2));

    // Match case: only "five dog cat" has a lower-case "cat" with "dog".
    doc.FindText("cat AND dog", true, true, false);
    QCOMPARE(views.hints.last().rows.first, qsizetype(4));
    QCOMPARE(doc.currentIndex(), qsizetype(5));
    s.prompts.clear();
    doc.setCurrentIndex(3);
    doc.FindText("cats", true, false, false);
    QCOMPARE(s.prompts.size(), 1);
    QCOMPARE(s.prompts.first().text, QStringLiteral("Text not found"));
    QCOMPARE(s.prompts.first().icon, MsgIcon::None);
    QCOMPARE(doc.currentIndex(), qsizetype(3));
    QCOMPARE(views.hints.size(), 4);
}

void TestGopherDir::findUpwardsWrapsAtTheTop()
{
    TestServices s;
    HintRecorder views;
    DirUnderTest doc(s);
    fill(doc, {"red", "blue", "green", "grey"});
    doc.addObserver(&views);
    doc.setCurrentIndex(1);
    QList<qsizetype> found;
    for (int i = 0; i < 3; ++i) {
        doc.FindText("re", false, false, false);
        found.append(views.hints.last().rows.first);
    }
    // blue has no "re": 1 → 0 (red), then −1 wraps to the last line (grey).
    QCOMPARE(found, (QList<qsizetype>{0, 3, 2}));
    QCOMPARE(doc.currentIndex(), qsizetype(1));
    QVERIFY(s.prompts.isEmpty());
}

void TestGopherDir::badFindPatternChangesNothing()
{
    TestServices s;
    HintRecorder views;
    DirUnderTest doc(s);
    fill(doc, {"a", "b"});
    doc.addObserver(&views);
    doc.setCurrentIndex(1);
    doc.FindText("a OR ", true, false, false);
    QCOMPARE(s.prompts.size(), 1);
    QVERIFY(s.prompts.first().text.startsWith("You used one of the search operators"));
    QVERIFY(views.hints.isEmpty());
    QCOMPARE(doc.currentIndex(), qsizetype(1));

    // An empty directory has nothing to find.
    TestServices t;
    DirUnderTest empty(t);
    empty.FindText("a", true, false, false);
    QCOMPARE(t.prompts.size(), 1);
    QCOMPARE(t.prompts.first().text, QStringLiteral("Text not found"));
}

void TestGopherDir::copyTitles()
{
    TestServices s;
    DirUnderTest doc(s);
    fill(doc, {"First", "Second \xc3\xa9", "Third"});
    s.statusTexts.clear();
    QVERIFY(doc.onCommand(Cmd::EditCopy));
    QCOMPARE(s.memoryClipboard.text(), QByteArray("First\r\nSecond \xc3\xa9\r\nThird\r\n"));
    QCOMPARE(s.statusFor(&doc), QStringList{"Copied 3 lines to the clipboard ... done"});
}

void TestGopherDir::hundredThousandLines()
{
    const int lines = 100000;
    QByteArray reply;
    reply.reserve(lines * 40);
    for (int i = 0; i < lines; ++i)
        reply += "0Item " + QByteArray::number(i) + "\t/i/" + QByteArray::number(i) + "\tgopher.example\t70\r\n";
    reply += ".\r\n";
    TestServices s;
    HintRecorder views;
    DirUnderTest doc(s);
    doc.addObserver(&views);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(feed(doc, reply, {4096}));
    const qint64 ms = timer.elapsed();
    qInfo("%d lines (%lld bytes) in 4 KiB chunks: %lld ms", lines, qlonglong(reply.size()), ms);
    QCOMPARE(doc.totalItems(), qsizetype(lines));
    QCOMPARE(doc.itemCount(), qsizetype(lines));
    QCOMPARE(views.announcedItems(), qsizetype(lines));
    QCOMPARE(doc.itemAt(lines - 1)->title(), QByteArray("Item 99999"));
    QCOMPARE(s.statusFor(&doc).last(), QStringLiteral("Received 100000 menu items ... done"));
    QCOMPARE(doc.bytesReceived(), quint64(reply.size()));
    // Far below what a quadratic parse would need.
    QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
}

void TestGopherDir::commandRules()
{
    TestServices s;
    DirUnderTest doc(s);
    CBookmark own('1', "Own", "/own", "own.example", 70);
    doc.setItem(own);
    const QList<int> ids{Cmd::AddBookmark, Cmd::EditCopy, Cmd::FilePrint, Cmd::FetchItemAs,
                         Cmd::AddDirectoryBookmark, Cmd::Reload};
    auto enabled = [&]() {
        QList<int> on;
        for (int id : ids) {
            CommandState state;
            state.enabled = false;
            if (doc.onUpdateCommand(id, state) && state.enabled)
                on.append(id);
        }
        return on;
    };
    // Empty and idle: only the directory's own bookmark and a reload.
    QCOMPARE(enabled(), (QList<int>{Cmd::AddDirectoryBookmark, Cmd::Reload}));
    fill(doc, {"a", "b"});
    QCOMPARE(enabled(), (QList<int>{Cmd::AddBookmark, Cmd::EditCopy, Cmd::FilePrint, Cmd::AddDirectoryBookmark,
                                    Cmd::Reload}));
    doc.setCurrentIndex(1);
    QCOMPARE(enabled(), ids);

    // The item commands act on the current line; the directory bookmark on the directory.
    const QByteArray lineUrl = itemUrl(*doc.itemAt(1));
    QVERIFY(doc.onCommand(Cmd::AddBookmark));
    QVERIFY(doc.onCommand(Cmd::FetchItemAs));
    QVERIFY(doc.onCommand(Cmd::AddDirectoryBookmark));
    QCOMPARE(s.bookmarksAdded, (QList<QByteArray>{lineUrl, itemUrl(own)}));
    QCOMPARE(s.fetchDialogs, QList<QByteArray>{lineUrl});
    doc.setCurrentIndex(7);   // out of range: the directory's own item again
    QCOMPARE(&doc.GetItem(), &doc.item());

    // A transfer in progress: no reload.
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().delay(2000).close());
    QVERIFY(server.start());
    DirUnderTest busy(s);
    QVERIFY(busy.OpenItem(dirItem(server.port(), "/")));
    CommandState state;
    QVERIFY(busy.onUpdateCommand(Cmd::Reload, state));
    QVERIFY(!state.enabled);
    QVERIFY(busy.CanFind());
}

QTEST_GUILESS_MAIN(TestGopherDir)
#include "tst_gopherdir.moc"
