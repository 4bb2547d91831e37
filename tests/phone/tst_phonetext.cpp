// The phone-book document: the exact requests on the wire, the reply cut
// into field names or entries with separators however the bytes are split,
// the end at ":Ok.", the status texts, Find, Copy, Reload and the limits
// that keep a server from filling memory.
#include <QtTest>

#include "core/commandids.h"
#include "services/model/phonetext.h"
#include "tests/support/testservices.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::PhoneBook;
using fixture::Script;

namespace {

QList<QByteArray> linesOf(const CPhoneText &doc)
{
    QList<QByteArray> lines;
    for (int i = 0; i < doc.responseCount(); ++i)
        lines.append(doc.response(i));
    return lines;
}

const QByteArray kFieldReply = "-200:1:name:max 64 Indexed Lookup Public Default\r\n"
                               "-200:1:name:Full name.\r\n"
                               "-200:2:email:max 64 Lookup Public Default\r\n"
                               "-200:2:email:Electronic mail address.\r\n"
                               "-200:3:dept:max 64 Indexed Lookup Public\r\n"
                               "-200:3:dept:Department.\r\n"
                               "200:Ok.\r\n";

const QByteArray kQueryReply = "102:There were 2 matches to your request.\r\n"
                               "-200:1:         name: Doe John\r\n"
                               "-200:1:        email: jdoe@phones.example\r\n"
                               "-200:1:         dept: Physics\r\n"
                               "-200:2:         name: Smith Alice\r\n"
                               "-200:2:        email: asmith@phones.example\r\n"
                               "-200:2:         dept: Physics\r\n"
                               "200:Ok.\r\n";

// A document past its field list that has sent a query to a server that
// never answers: the test gives the reply.
struct Phone {
    FixtureServer server;
    TestServices services;
    CPhoneText doc{services};
    Phone()
    {
        server.setDefaultScript(Script().expectLine().readAll());
        server.start();
        doc.OpenItem(CBookmark('2', "Phones", "", "127.0.0.1", server.port()));
        doc.receive(kFieldReply);
        doc.Query(QStringLiteral("dept=physics"));
    }
    bool enabled(int command)
    {
        CommandState state;
        return doc.onUpdateCommand(command, state) && state.enabled;
    }
    QStringList prompts() const
    {
        QStringList texts;
        for (const RecordedPrompt &p : services.prompts)
            texts.append(p.text);
        return texts;
    }
};

} // namespace

class TestPhoneText : public QObject {
    Q_OBJECT
private slots:
    void requestsOnTheWire();
    void fieldReplyKeepsTheLookupFieldNames_data();
    void fieldReplyKeepsTheLookupFieldNames();
    void queryReplyGetsASeparatorBeforeEachEntry_data();
    void queryReplyGetsASeparatorBeforeEachEntry();
    void okEndsTheReplyInsideAChunk();
    void phoneBookServerEndToEnd();
    void findGoesOnFromTheLastMatchAndWraps();
    void copyTakesTheGivenLinesOrAll();
    void commandStatesWaitForACompleteList();
    void reloadAsksForTheFieldsAgain();
    void serverCannotFillMemory();
};

void TestPhoneText::requestsOnTheWire()
{
    FixtureServer server;
    server.enqueueScript(Script().expectLine().send(kFieldReply).readAll());
    server.enqueueScript(Script().expectLine().send(kQueryReply).readAll());
    QVERIFY(server.start());
    TestServices s;
    CPhoneText doc(s);
    CBookmark item('2', "Phones", "", "127.0.0.1", server.port());
    QVERIFY(doc.OpenItem(item));
    QCOMPARE(doc.title(), QStringLiteral("Phones"));
    QVERIFY(s.windows.contains(doc.url()));
    QTRY_VERIFY(doc.isComplete());
    QTRY_COMPARE(server.received(0), QByteArray("fields\r\nquit\r\nbye\r\nexit\r\n"));

    doc.Query(QStringLiteral("dept=physics"));
    QVERIFY(!doc.isFieldsPhase());
    QTRY_VERIFY(doc.isComplete());
    QTRY_COMPARE(server.received(1), QByteArray("query dept=physics\r\nquit\r\nbye\r\nexit\r\n"));
    // The window keeps the phone book's own item; only the request changed.
    QCOMPARE(doc.item().request(), QByteArray("\r\n"));
    QCOMPARE(doc.queryText(), QStringLiteral("dept=physics"));
}

void TestPhoneText::fieldReplyKeepsTheLookupFieldNames_data()
{
    QTest::addColumn<int>("chunkSize");
    QTest::newRow("whole") << 100000;
    QTest::newRow("one byte at a time") << 1;
    QTest::newRow("cut inside lines") << 7;
}

void TestPhoneText::fieldReplyKeepsTheLookupFieldNames()
{
    QFETCH(int, chunkSize);
    TestServices s;
    CPhoneText doc(s);
    // Three lines name a field that can be looked up, three do not; one
    // line has no colon at all.
    const QByteArray reply = "-200:1:alias:max 32 Indexed Lookup Public\r\n"
                             "-200:1:alias:Unique name\r\n"
                             "a line without any colon\r\n"
                             "-200:2:name:max 64 Lookup Public Default\r"
                             "-200:3:office:max 64 Public\n"
                             "-200:4:phone:max 32 Lookup\r\n"
                             "200:Ok.\r\n";
    bool done = false;
    // As the engine does, nothing is given after the reply said it was complete.
    for (qsizetype pos = 0; pos < reply.size() && !done; pos += chunkSize)
        done = doc.receive(QByteArrayView(reply).sliced(pos, qMin<qsizetype>(chunkSize, reply.size() - pos)));
    QVERIFY(done);
    QCOMPARE(linesOf(doc), (QList<QByteArray>{"alias", "name", "phone"}));
    QCOMPARE(s.statusFor(&doc).last(), QStringLiteral("Received 3 fields ... done"));
    QVERIFY(!doc.isFieldsPhase());
}

void TestPhoneText::queryReplyGetsASeparatorBeforeEachEntry_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QString>("status");
    QTest::newRow("two entries of three lines")
        << kQueryReply
        << QList<QByteArray>{"There were 2 matches to your request.",
                             " ", "         name: Doe John", "        email: jdoe@phones.example", "         dept: Physics",
                             " ", "         name: Smith Alice", "        email: asmith@phones.example",
                             "         dept: Physics"}
        << "Received 2 responses ... done";
    QTest::newRow("no match: the 5xx text is the one line")
        << QByteArray("501:No matches to your query.\r\n200:Bye!\r\n")
        << QList<QByteArray>{"No matches to your query.", "Bye!"} << "Received 0 responses";
    QTest::newRow("entry numbers that go back start no entry")
        << QByteArray("-200:2:a: x\r\n-200:1:b: y\r\n-200:0:c: z\r\n-200:x:d: w\r\n-200:3:e: v\r\n200:Ok.\r\n")
        << QList<QByteArray>{" ", "a: x", "b: y", "c: z", "d: w", " ", "e: v"} << "Received 2 responses ... done";
    QTest::newRow("a bogus entry number: the entries that came are counted")
        << QByteArray("-200:99999999999:a: x\r\n-200:99999999999:b: y\r\n-200:7:c: z\r\n200:Ok.\r\n")
        << QList<QByteArray>{" ", "a: x", "b: y", "c: z"} << "Received 1 responses ... done";
    QTest::newRow("more colons stay in the text")
        << QByteArray("-200:1:  url: gopher://h:70/1\r\n200:Ok.\r\n")
        << QList<QByteArray>{" ", "  url: gopher://h:70/1"} << "Received 1 responses ... done";
}

void TestPhoneText::queryReplyGetsASeparatorBeforeEachEntry()
{
    QFETCH(QByteArray, reply);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QString, status);
    Phone p;
    p.doc.receive(reply);
    QCOMPARE(linesOf(p.doc), lines);
    QCOMPARE(p.services.statusFor(&p.doc).last(), status);
}

void TestPhoneText::okEndsTheReplyInsideAChunk()
{
    Phone p;
    // A server that sends its end line and more in the first chunk.
    QVERIFY(p.doc.receive("-200:1:name: Doe John\r\n200:Ok.\r\n-200:2:name: Ghost\r\n200:Bye!\r\n"));
    QCOMPARE(linesOf(p.doc), (QList<QByteArray>{" ", "name: Doe John"}));
    QVERIFY(p.doc.isComplete());
    // ":Ok." at the start of a line is no end line.
    Phone q;
    QVERIFY(!q.doc.receive(":Ok. not yet\r\n"));
    QCOMPARE(linesOf(q.doc), QList<QByteArray>{"Ok. not yet"});
}

void TestPhoneText::phoneBookServerEndToEnd()
{
    // The ph dialogue answered line by line, a few milliseconds apart, so
    // the reply arrives in many chunks.
    PhoneBook book = PhoneBook::sample();
    book.lineDelayMs = 2;
    FixtureServer server;
    server.setDefaultScript(Script().playPhoneBook(book));
    QVERIFY(server.start());
    TestServices s;
    CPhoneText doc(s);
    QVERIFY(doc.OpenItem(CBookmark('2', "Phones", "", "127.0.0.1", server.port())));
    QTRY_VERIFY(!doc.isBusy());
    QCOMPARE(linesOf(doc), (QList<QByteArray>{"alias", "name", "email", "phone", "dept"}));
    QCOMPARE(s.statusFor(&doc).last(), QStringLiteral("Received 5 fields ... done"));

    doc.Query(QStringLiteral("dept=physics return name office"));
    QTRY_VERIFY(!doc.isBusy());
    QCOMPARE(linesOf(doc), (QList<QByteArray>{"There were 2 matches to your request.", " ", "  name: Doe John",
                                              "office: B 12", "      : North building", " ", "  name: Smith Alice",
                                              "office: Not present in entry."}));
    QCOMPARE(s.statusFor(&doc).last(), QStringLiteral("Received 2 responses ... done"));

    const QList<std::pair<QString, QByteArray>> errors = {
        {"nobody", "No matches to your query."},
        {"office=B*", "No indexed field in query."},
        {"shoesize=9", "Field does not exist."},
        {"*", "Too many entries to print."},
    };
    book.maxMatches = 3;
    server.setDefaultScript(Script().playPhoneBook(book));
    for (const auto &[query, text] : errors) {
        doc.Query(query);
        QTRY_VERIFY(!doc.isBusy());
        QCOMPARE(linesOf(doc), (QList<QByteArray>{text, "Bye!"}));
    }
}

void TestPhoneText::findGoesOnFromTheLastMatchAndWraps()
{
    Phone p;
    p.doc.receive(kQueryReply);
    QList<int> found;
    struct Catcher : DocumentObserver {
        QList<int> *found;
        void documentChanged(CDocument *, const DocumentNotice &n) override
        {
            if (const auto *m = n.as<PhoneMatchFound>())
                found->append(m->line);
        }
    } catcher;
    catcher.found = &found;
    p.doc.addObserver(&catcher);

    p.doc.FindText(QStringLiteral("physics"), true, false, false);
    p.doc.FindText(QStringLiteral("physics"), true, false, false);
    p.doc.FindText(QStringLiteral("physics"), true, false, false);
    QCOMPARE(found, (QList<int>{4, 8}));
    QCOMPARE(p.prompts(), QStringList{"Text not found"});
    QCOMPARE(p.services.prompts[0].icon, MsgIcon::None);

    // Upwards from a line the user selected; the case must match when asked.
    found.clear();
    p.doc.setFindPosition(7);
    p.doc.FindText(QStringLiteral("Doe OR Smith"), false, true, false);
    p.doc.FindText(QStringLiteral("john"), false, true, false);
    QCOMPARE(found, QList<int>{6});
    QCOMPARE(p.prompts().size(), 2);

    // A match on line 0 is not found again by the next Find.
    found.clear();
    p.doc.setFindPosition(0);
    p.doc.FindText(QStringLiteral("matches"), true, false, false);
    p.doc.FindText(QStringLiteral("matches OR Smith"), true, false, false);
    QCOMPARE(found, (QList<int>{0, 6}));
    p.doc.removeObserver(&catcher);
}

void TestPhoneText::copyTakesTheGivenLinesOrAll()
{
    Phone p;
    p.doc.receive(kQueryReply);
    p.doc.copyLines({2, 3});
    QCOMPARE(p.services.memoryClipboard.text(),
             QByteArray("         name: Doe John\r\n        email: jdoe@phones.example\r\n"));
    p.doc.copyLines({});
    QCOMPARE(p.services.memoryClipboard.text().count("\r\n"), 9);
    QVERIFY(p.services.memoryClipboard.text().startsWith("There were 2 matches to your request.\r\n \r\n"));
}

void TestPhoneText::commandStatesWaitForACompleteList()
{
    TestServices s;
    CPhoneText doc(s);
    auto enabled = [&](int command) {
        CommandState state;
        return doc.onUpdateCommand(command, state) && state.enabled;
    };
    QVERIFY(doc.CanFind());
    QVERIFY(!enabled(Cmd::EditCopy));
    doc.receive("-200:1:name:max 64 Lookup\r\n");
    QVERIFY(!enabled(Cmd::EditCopy));
    QVERIFY(!enabled(Cmd::FilePrint));
    doc.receive("200:Ok.\r\n");
    QVERIFY(enabled(Cmd::EditCopy));
    QVERIFY(enabled(Cmd::FilePrint));
    QVERIFY(enabled(Cmd::Reload));
}

void TestPhoneText::reloadAsksForTheFieldsAgain()
{
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().send(kFieldReply).readAll());
    QVERIFY(server.start());
    TestServices s;
    CPhoneText doc(s);
    doc.OpenItem(CBookmark('2', "Phones", "", "127.0.0.1", server.port()));
    QTRY_VERIFY(!doc.isBusy());
    doc.Query(QStringLiteral("x"));
    doc.receive(kQueryReply);
    doc.setFindPosition(5);
    QVERIFY(doc.onCommand(Cmd::Reload));
    QCOMPARE(doc.responseCount(), 0);
    QCOMPARE(doc.findPosition(), 0);
    QVERIFY(doc.isFieldsPhase());
    QVERIFY(doc.isBusy());
    QTRY_VERIFY(!doc.isBusy());
    QCOMPARE(linesOf(doc), (QList<QByteArray>{"name", "email", "dept"}));
    QTRY_COMPARE(server.received(2), CPhoneText::fieldRequest());
}

void TestPhoneText::serverCannotFillMemory()
{
    // An endless line keeps its beginning; the next line survives.
    Phone p;
    p.doc.receive("-200:1:x: ");
    const QByteArray block(4096, 'x');
    for (int i = 0; i < 256; ++i)
        p.doc.receive(block);
    p.doc.receive("\r\n-200:2:y: after\r\n");
    QCOMPARE(p.doc.responseCount(), 4);
    QCOMPARE(p.doc.response(1).size(), CPhoneText::MaxLineLength - 7);
    QCOMPARE(p.doc.response(3), QByteArray("y: after"));

    // An endless list stops at the limit, ends the transfer and says so once.
    Phone q;
    QByteArray many;
    for (int i = 0; i < CPhoneText::MaxLines + 10; ++i)
        many += "-200:1:l: " + QByteArray::number(i) + "\r\n";
    QVERIFY(q.doc.receive(many));
    q.doc.receive(many);
    QCOMPARE(q.doc.responseCount(), CPhoneText::MaxLines);
    QVERIFY(q.doc.isComplete());
    QCOMPARE(q.services.statusFor(&q.doc).last(), QStringLiteral("Received 1 responses ... cut off at 32767 lines"));
}

QTEST_MAIN(TestPhoneText)
#include "tst_phonetext.moc"
