// The network document base: reply headers and ends, progress, server
// errors, cancellation, home-server failover, reload, copy to clipboard and
// the restart rule.
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include "core/commandids.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/tarnwickdoc.h"
#include "core/transactionengine.h"
#include "tests/support/testservices.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
// Consumes whole lines, leaving a partial one in the reply as a directory does.
class ProbeDoc : public CTarnwickDoc {
public:
    explicit ProbeDoc(Services &s) : CTarnwickDoc(s) {}
    QByteArray consumed;
    QByteArray firstReplySeen;
    int completions = 0;
    bool consumeLinesOnly = false;
    std::function<void()> onComplete;

    void ProcessData() override
    {
        if (firstReplySeen.isEmpty())
            firstReplySeen = m_reply;
        qsizetype take = m_reply.size();
        if (consumeLinesOnly)
            take = m_reply.lastIndexOf('\n') + 1;
        consumed += m_reply.left(take);
        m_reply.remove(0, take);
    }
    void TransferComplete() override
    {
        ++completions;
        if (onComplete)
            onComplete();
    }
    // Test access to what the kinds of document use.
    using CTarnwickDoc::clipboardAddLine;
    using CTarnwickDoc::clipboardBegin;
    using CTarnwickDoc::clipboardEnd;
    using CTarnwickDoc::restart;
    void setItem(const CBookmark &item) { item.copyInto(m_item); }
    void setExpected(quint32 n) { m_item.setExpectedSize(n); }
};

CBookmark item(quint16 port, const QByteArray &selector = "/x", const QByteArray &title = "Thing")
{
    return CBookmark('0', title, selector, "127.0.0.1", port);
}


// Feeds a reply to a document in chunks of the given sizes (the last size
// repeats), without any network.
bool feed(ProbeDoc &doc, const QByteArray &reply, const QList<int> &sizes, int *doneAt = nullptr)
{
    qsizetype pos = 0;
    int i = 0;
    while (pos < reply.size()) {
        const int n = sizes.value(i, sizes.last());
        ++i;
        const QByteArray chunk = reply.mid(pos, n);
        pos += chunk.size();
        if (doc.receive(chunk)) {
            if (doneAt)
                *doneAt = int(pos);
            return true;
        }
    }
    return false;
}
}

class TestNetDoc : public QObject {
    Q_OBJECT
private slots:
    void headerRules_data();
    void headerRules();
    void lengthHeaderProgress_data();
    void lengthHeaderProgress();
    void dotTerminatedReplyEndsBeforeClose();
    void incompleteReplies_data();
    void incompleteReplies();
    void resetIsNotAnOrderlyClose_data();
    void resetIsNotAnOrderlyClose();
    void serverErrorEndsAtItsEndLine();
    void serverErrorMessages_data();
    void serverErrorMessages();
    void endlessServerErrorIsCapped();
    void cancelledQuestion_data();
    void cancelledQuestion();
    void cancelledBeforeAnyData();
    void homeServerFailover_data();
    void homeServerFailover();
    void reloadOfUploadSendsNoFile();
    void copyToClipboard();
    void clipboardFailures_data();
    void clipboardFailures();
    void restartInCompletionRunsToItsOwnEnd();
    void sharedCommands();
};

void TestNetDoc::headerRules_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<int>>("chunks");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("done");          // complete before the connection closes
    QTest::addColumn<QByteArray>("content");   // what the document kind got
    QTest::addColumn<quint64>("counted");

    const QByteArray body = "line one\r\nline two\r\n";
    QTest::newRow("no header") << body << QList<int>{5} << int(ReplyMode::Plain) << false << body
                               << quint64(body.size());
    QTest::newRow("+-1 in one chunk") << "+-1\r\n" + body + ".\r\n" << QList<int>{1000}
                                      << int(ReplyMode::DotTerminated) << true << body + ".\r\n"
                                      << quint64(body.size() + 3);
    QTest::newRow("+-1 end line split over chunks") << "+-1\r\n" + body + ".\r\n" << QList<int>{9, 3, 1}
                                                    << int(ReplyMode::DotTerminated) << true << body + ".\r\n"
                                                    << quint64(body.size() + 3);
    QTest::newRow("+-1 without end line") << "+-1\r\n" + body << QList<int>{7}
                                          << int(ReplyMode::DotTerminated) << false << body
                                          << quint64(body.size());
    QTest::newRow("+-1 empty reply") << QByteArray("+-1\r\n.\r\n") << QList<int>{8}
                                     << int(ReplyMode::DotTerminated) << true << QByteArray(".\r\n") << quint64(3);
    QTest::newRow("+-2 ends at close") << "+-2\r\n" + body + ".\r\n" << QList<int>{5, 100}
                                       << int(ReplyMode::UntilClose) << false << body + ".\r\n"
                                       << quint64(body.size() + 3);
    QTest::newRow("length header split from its data") << "+20\r\n" + body << QList<int>{5, 100} << int(ReplyMode::LengthHeader)
                                   << true << body << quint64(20);
    QTest::newRow("letter among the digits: no rule") << "+12a4\r\n" + body << QList<int>{100}
                                                      << int(ReplyMode::Plain) << false << "+12a4\r\n" + body
                                                      << quint64(body.size() + 7);
    QTest::newRow("header line cut by TCP is waited for") << "+-1\r\n" + body + ".\r\n" << QList<int>{1, 2, 100}
                                                          << int(ReplyMode::DotTerminated) << true
                                                          << body + ".\r\n" << quint64(body.size() + 3);
    QTest::newRow("plus text without line end is content") << QByteArray(40, '+') << QList<int>{40}
                                                           << int(ReplyMode::Plain) << false << QByteArray(40, '+')
                                                           << quint64(40);
    // The header line loses its own line end and nothing more: an empty
    // first line is content, and counts toward the announced length.
    const QByteArray lead = "\r\nline1\r\nline2\r\n";
    const QByteArray lengthHead = "+" + QByteArray::number(lead.size());
    QTest::newRow("length header, CR LF, empty first line") << lengthHead + "\r\n" + lead << QList<int>{100}
                                                            << int(ReplyMode::LengthHeader) << true << lead
                                                            << quint64(lead.size());
    QTest::newRow("length header's CR and LF in two chunks") << lengthHead + "\r\n" + lead
                                                             << QList<int>{int(lengthHead.size()) + 1, 100}
                                                             << int(ReplyMode::LengthHeader) << true << lead
                                                             << quint64(lead.size());
    const QByteArray lfLead = "\nline1\nline2\n";
    QTest::newRow("length header, LF") << "+" + QByteArray::number(lfLead.size()) + "\n" + lfLead << QList<int>{100}
                                       << int(ReplyMode::LengthHeader) << true << lfLead << quint64(lfLead.size());
    const QByteArray crLead = "\rline1\rline2\r";
    QTest::newRow("length header, CR") << "+" + QByteArray::number(crLead.size()) + "\r" + crLead << QList<int>{3, 100}
                                       << int(ReplyMode::LengthHeader) << true << crLead << quint64(crLead.size());
    QTest::newRow("+-1, empty first line") << "+-1\r\n" + lead + ".\r\n" << QList<int>{100}
                                           << int(ReplyMode::DotTerminated) << true << lead + ".\r\n"
                                           << quint64(lead.size() + 3);
    QTest::newRow("+-1 with LF") << "+-1\n" + body + ".\r\n" << QList<int>{100} << int(ReplyMode::DotTerminated)
                                 << true << body + ".\r\n" << quint64(body.size() + 3);
    QTest::newRow("+-2, empty first line") << "+-2\r\n" + lead << QList<int>{100} << int(ReplyMode::UntilClose)
                                           << false << lead << quint64(lead.size());
    QTest::newRow("bytes past the length are dropped") << "+20\r\n" + body + "stray bytes" << QList<int>{1000}
                                                       << int(ReplyMode::LengthHeader) << true << body << quint64(20);
    QTest::newRow("partial lines are not counted twice") << body + body + body << QList<int>{7, 11, 3}
                                                         << int(ReplyMode::Plain) << false << body + body + body
                                                         << quint64(3 * body.size());
}

void TestNetDoc::headerRules()
{
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, chunks);
    QFETCH(int, mode);
    QFETCH(bool, done);
    QFETCH(QByteArray, content);
    QFETCH(quint64, counted);
    TestServices s;
    ProbeDoc doc(s);
    doc.consumeLinesOnly = true;
    const bool complete = feed(doc, reply, chunks);
    QCOMPARE(complete, done);
    QCOMPARE(doc.replyMode(), mode);
    // What stayed in the reply (a partial line) counts as received too.
    QCOMPARE(doc.bytesReceived(), counted);
    QCOMPARE(doc.completions, done ? 1 : 0);
    doc.consumeLinesOnly = false;
    doc.ProcessData();
    QCOMPARE(doc.consumed, content);
}

void TestNetDoc::lengthHeaderProgress_data()
{
    QTest::addColumn<QList<int>>("chunks");
    QTest::addColumn<bool>("stopsHalfway");   // a chunk ends at byte 617 of the data
    QTest::newRow("byte by byte") << QList<int>{1} << true;
    QTest::newRow("header alone, then half the data") << QList<int>{7, 617, 1000} << true;
    QTest::newRow("100-byte chunks") << QList<int>{100} << false;
    QTest::newRow("all in one chunk") << QList<int>{2000} << false;
}

void TestNetDoc::lengthHeaderProgress()
{
    QFETCH(QList<int>, chunks);
    QFETCH(bool, stopsHalfway);
    const QByteArray data(1234, 'x');
    const QByteArray reply = "+1234\r\n" + data;
    TestServices s;
    ProbeDoc doc(s);
    int doneAt = 0;
    qsizetype pos = 0;
    int i = 0;
    bool done = false;
    QString at617;
    while (!done && pos < reply.size()) {
        const QByteArray chunk = reply.mid(pos, chunks.value(i, chunks.last()));
        ++i;
        pos += chunk.size();
        done = doc.receive(chunk);
        if (doc.bytesReceived() == 617)
            at617 = doc.progressText();
    }
    doneAt = int(pos);
    QVERIFY(done);
    QCOMPARE(doneAt, reply.size());
    QCOMPARE(doc.consumed, data);
    QCOMPARE(doc.item().expectedSize(), quint32(1234));
    if (stopsHalfway)
        QCOMPARE(at617, QStringLiteral("50.0%"));
    QCOMPARE(doc.progressText(), QStringLiteral("100.0%"));
}

void TestNetDoc::dotTerminatedReplyEndsBeforeClose()
{
    // The server keeps the connection open for a long time after its end
    // line: the document must complete on the end line alone.
    FixtureServer server;
    server.enqueueScript(Script().expectLine().sendChunks("+-1\r\nhello\r\n.\r\n", 4, 20).delay(5000).close());
    QVERIFY(server.start());
    TestServices s;
    ProbeDoc doc(s);
    QVERIFY(doc.OpenItem(item(server.port())));
    // Completed by the receive step, and again by the finish that follows
    // at once: both long before the server closes.
    QTRY_VERIFY_WITH_TIMEOUT(doc.completions >= 1, 2000);
    QCOMPARE(doc.consumed, QByteArray("hello\r\n.\r\n"));
    QTRY_VERIFY(!doc.isBusy());
    server.stop();
}

void TestNetDoc::incompleteReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("status");   // empty: the reply was whole
    const QByteArray body = "line one\r\nline two\r\n";
    QTest::newRow("length header, all bytes") << "+20\r\n" + body << false << QString();
    QTest::newRow("length header, closed short") << "+100\r\n" + body << false
                                                 << "Transfer cut off after 20 of 100 bytes";
    QTest::newRow("+-1 with its end line") << "+-1\r\n" + body + ".\r\n" << false << QString();
    // Servers end menus so; what came is taken as the whole reply.
    QTest::newRow("+-1 closed before its end line") << "+-1\r\n" + body << false << QString();
    QTest::newRow("no header, orderly close") << body << false << QString();
    QTest::newRow("no header, reset") << body << true
                                      << "Transfer cut off after 20 bytes: the server reset the connection";
    QTest::newRow("length header short, then reset") << "+100\r\n" + body << true
                                                     << "Transfer cut off after 20 bytes: the server reset the connection";
}

void TestNetDoc::incompleteReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, reset);
    QFETCH(QString, status);
    TestServices s;
    ProbeDoc doc(s);
    feed(doc, reply, {7});
    if (reset)
        doc.connectionWasReset();
    doc.finish();
    // What arrived is kept either way; only the status tells them apart.
    QVERIFY(doc.completions >= 1);
    QCOMPARE(doc.transferCutOff(), !status.isEmpty());
    QCOMPARE(s.statusFor(&doc), status.isEmpty() ? QStringList() : QStringList{status});
}

void TestNetDoc::resetIsNotAnOrderlyClose_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<int>("pause");   // between the data and the end
    QTest::addColumn<QStringList>("status");
    const QStringList cut{"Transfer cut off after 11 bytes: the server reset the connection"};
    QTest::newRow("orderly close") << false << 200 << QStringList();
    QTest::newRow("reset after the data was read") << true << 200 << cut;
    // The reset arrives while the data still waits to be read.
    QTest::newRow("reset right behind the data") << true << 0 << cut;
}

void TestNetDoc::resetIsNotAnOrderlyClose()
{
    QFETCH(bool, reset);
    QFETCH(int, pause);
    QFETCH(QStringList, status);
    FixtureServer server;
    Script script = Script().expectLine().send("partial\r\nli");
    if (pause)
        script.delay(pause);
    server.enqueueScript(reset ? script.reset() : script.close());
    QVERIFY(server.start());
    TestServices s;
    ProbeDoc doc(s);
    QVERIFY(doc.OpenItem(item(server.port())));
    QTRY_COMPARE_WITH_TIMEOUT(doc.completions, 1, 5000);
    QCOMPARE(doc.consumed, QByteArray("partial\r\nli"));
    QVERIFY(s.closedDocuments.isEmpty());   // the window keeps what came
    QVERIFY(s.prompts.isEmpty());
    QStringList seen = s.statusFor(&doc).filter(QStringLiteral("Transfer"));
    QCOMPARE(seen, status);
}

void TestNetDoc::serverErrorEndsAtItsEndLine()
{
    // The server keeps the connection open after a whole "--1" reply.
    FixtureServer server;
    server.enqueueScript(Script().expectLine().send("--1\r\n1 admin\r\nNo such file\r\n.\r\n").delay(5000).close());
    QVERIFY(server.start());
    TestServices s;
    ProbeDoc doc(s);
    QVERIFY(doc.OpenItem(item(server.port())));
    QTRY_COMPARE_WITH_TIMEOUT(s.prompts.size(), 1, 2000);
    QVERIFY(s.prompts.first().text.endsWith(QStringLiteral("returned the following text:\r\n\r\nadmin\r\nNo such file\r\n")));
    QCOMPARE(s.closedDocuments.size(), 1);
    QCOMPARE(doc.completions, 0);
    QVERIFY(!doc.isBusy());
    server.stop();
}

void TestNetDoc::serverErrorMessages_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    const QString head = QStringLiteral("Re: the item 'Thing'\r\n");
    const QString tail = QStringLiteral("\r\nThe Gopher server '127.0.0.1'\r\nreturned the following text:\r\n\r\n");
    QTest::newRow("1: not available") << QByteArray("--1\r\n1 admin@host\r\nNo such file\r\n.\r\n")
                                      << head + "This item is not available!" + tail + "admin@host\r\nNo such file\r\n";
    QTest::newRow("2: busy") << QByteArray("--1\r\n2 admin\r\nToo busy\r\n.\r\n")
                             << head + "Please fetch this item later, when the server is less busy!" + tail
                                    + "admin\r\nToo busy\r\n";
    QTest::newRow("3: moved") << QByteArray("--1\r\n3 admin\r\nGone\r\n.\r\n")
                              << head + "The item has moved to a new location." + tail + "admin\r\nGone\r\n";
    QTest::newRow("other code: whole text") << QByteArray("--1\r\n9 odd\r\n.\r\n") << head + tail + "9 odd\r\n";
    QTest::newRow("--2 form, no end line") << QByteArray("--2\r\n1 admin\r\nMissing\r\n")
                                           << head + "This item is not available!" + tail + "admin\r\nMissing\r\n";
}

void TestNetDoc::serverErrorMessages()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    FixtureServer server;
    server.enqueueScript(Script().expectLine().send(reply).close());
    QVERIFY(server.start());
    TestServices s;
    ProbeDoc doc(s);
    QVERIFY(doc.OpenItem(item(server.port())));
    QTRY_COMPARE(s.closedDocuments.size(), 1);
    QCOMPARE(s.closedDocuments.first(), &doc);
    QCOMPARE(s.prompts.size(), 1);
    QCOMPARE(s.prompts.first().text, message);
    QCOMPARE(s.prompts.first().helpContext, int(HelpCtx::ServerError));
    QCOMPARE(s.prompts.first().icon, MsgIcon::Exclamation);
    // The error text never reaches the document's contents.
    QVERIFY(doc.consumed.isEmpty());
    QCOMPARE(doc.completions, 0);
}

void TestNetDoc::endlessServerErrorIsCapped()
{
    TestServices s;
    ProbeDoc doc(s);
    doc.receive("--2\r\n1 admin\r\n");
    const QByteArray chunk(64 * 1024, 'x');
    for (int i = 0; i < 200; ++i)
        doc.receive(chunk);
    QVERIFY(doc.serverError());
    QCOMPARE(doc.bytesReceived(), quint64(200) * chunk.size() + 9);
    doc.finish();
    QCOMPARE(s.prompts.size(), 1);
    QVERIFY(s.prompts.first().text.size() < 40 * 1024);
}

void TestNetDoc::cancelledQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("OK closes the window") << int(MsgAnswer::Ok);
    QTest::newRow("Cancel keeps what arrived") << int(MsgAnswer::Cancel);
}

void TestNetDoc::cancelledQuestion()
{
    QFETCH(int, answer);
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().send("0123456789").delay(3000).close());
    QVERIFY(server.start());
    TestServices s;
    ProbeDoc doc(s);
    QVERIFY(doc.OpenItem(item(server.port())));
    QTRY_COMPARE(doc.bytesReceived(), quint64(10));
    s.answers.enqueue(answer);
    s.transactions().cancel(doc.transactionId());
    QCOMPARE(s.prompts.size(), 1);
    QCOMPARE(s.prompts.first().text,
             QStringLiteral("The item 'Thing' has been cancelled.\r\nIt contained 10 bytes.\r\n"
                            "Please click the OK button to close this window\r\n"
                            "or the Cancel button to keep what data you have."));
    QCOMPARE(s.prompts.first().buttons, MsgButtons::OkCancel);
    if (answer == MsgAnswer::Ok) {
        QCOMPARE(s.closedDocuments.size(), 1);
        QCOMPARE(doc.completions, 0);
    } else {
        QVERIFY(s.closedDocuments.isEmpty());
        QCOMPARE(doc.completions, 1);   // keeps and shows what arrived
    }
}

void TestNetDoc::cancelledBeforeAnyData()
{
    // Nothing received: the window just closes.
    FixtureServer silent;
    silent.setDefaultScript(Script().expectLine().delay(3000).close());
    QVERIFY(silent.start());
    TestServices s;
    ProbeDoc doc(s);
    QVERIFY(doc.OpenItem(item(silent.port())));
    s.transactions().cancel(doc.transactionId());
    QVERIFY(s.prompts.isEmpty());
    QCOMPARE(s.closedDocuments.size(), 1);
}

void TestNetDoc::homeServerFailover_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("secondWorks");
    QTest::newRow("two servers, the second answers") << 2 << true;
    QTest::newRow("two servers, both fail") << 2 << false;
    QTest::newRow("one server: gives up at once") << 1 << true;
}

void TestNetDoc::homeServerFailover()
{
    QFETCH(int, count);
    QFETCH(bool, secondWorks);
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().send("menu").close());
    QVERIFY(server.start());
    TestServices s;
    SettingsAccess settings(s.settings());
    settings.writeInt(Sect::HomeGopher, Key::HomeCount, count);
    settings.writeText(Sect::HomeGopher, "Home Server 1", QByteArray("127.0.0.1"));
    settings.writePort(Sect::HomeGopher, "Home Port 1", FixtureServer::unusedPort());
    settings.writeText(Sect::HomeGopher, "Home Server 2", QByteArray("127.0.0.1"));
    settings.writePort(Sect::HomeGopher, "Home Port 2", secondWorks ? server.port() : FixtureServer::unusedPort());
    settings.writeText(Sect::HomeGopher, "Home Selector 2", QByteArray("/second"));
    settings.writeText(Sect::HomeGopher, Key::InitialMenu, QByteArray("Home"));
    s.answers = {};   // every connect message is just acknowledged

    ProbeDoc doc(s);
    doc.setOpenInfo(OpenKind::HomeServer, 1);
    QVERIFY(doc.OpenItem(CBookmark('1', "Home", "", "127.0.0.1", settings.readPort(Sect::HomeGopher, "Home Port 1"))));
    if (count == 2 && secondWorks) {
        QTRY_COMPARE(doc.completions, 1);
        QCOMPARE(server.received(0), QByteArray("/second\r\n"));
        QCOMPARE(doc.item().port(), server.port());
        QCOMPARE(doc.title(), QStringLiteral("Home"));
        QVERIFY(s.closedDocuments.isEmpty());
        QCOMPARE(s.homeServerDialogs, 0);
        QVERIFY(s.windows.contains(doc.url()));
        QCOMPARE(s.windows.size(), 1);
    } else {
        QTRY_COMPARE(s.closedDocuments.size(), 1);
        QCOMPARE(s.homeServerDialogs, 1);
        QCOMPARE(s.prompts.last().text, QStringLiteral("You could not reach your Home Gopher server.\r\n"
                                                       "Please check your configuration and try again."));
        QCOMPARE(s.prompts.last().icon, MsgIcon::None);
        QCOMPARE(server.connectionCount(), 0);
    }
}

void TestNetDoc::reloadOfUploadSendsNoFile()
{
    const QByteArray request = "/form\t1\r\n";
    QTemporaryFile f;
    QVERIFY(f.open());
    f.write("answer\n");
    f.flush();
    const int fd = ::open(f.fileName().toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    FixtureServer server;
    server.enqueueScript(Script().expectBytes(request.size() + 7 + 3).send("first").close());
    server.enqueueScript(Script().expectLine().send("second").close());
    QVERIFY(server.start());
    TestServices s;
    ProbeDoc doc(s);
    doc.setOpenInfo(OpenKind::Upload, 0, {fd, 7, true});
    QVERIFY(doc.OpenItem(CBookmark('0', "Form", request, "127.0.0.1", server.port())));
    QTRY_COMPARE(doc.completions, 1);
    QCOMPARE(server.received(0), request + "answer\n.\r\n");
    QVERIFY(doc.onCommand(Cmd::Reload));
    QTRY_COMPARE(doc.completions, 2);
    QVERIFY(server.waitForFinished(2));
    QCOMPARE(server.received(1), request);
}

void TestNetDoc::copyToClipboard()
{
    TestServices s;
    ProbeDoc doc(s);
    QVERIFY(doc.clipboardBegin());
    for (int i = 0; i < 250; ++i)
        doc.clipboardAddLine("line " + QByteArray::number(i));
    doc.clipboardEnd();
    const QStringList status = s.statusFor(&doc);
    QCOMPARE(status, (QStringList{"Copied 100 lines", "Copied 200 lines", "Copied 250 lines to the clipboard ... done"}));
    const QByteArray text = s.memoryClipboard.text();
    QVERIFY(text.startsWith("line 0\r\nline 1\r\n"));
    QVERIFY(text.endsWith("line 249\r\n"));
    QCOMPARE(text.count("\r\n"), 250);

    // A single line has its own wording.
    s.statusTexts.clear();
    QVERIFY(doc.clipboardBegin());
    doc.clipboardAddLine("only\r\n");
    doc.clipboardEnd();
    QCOMPARE(s.statusFor(&doc).last(), QStringLiteral("Copied 1 line to the clipboard ... done"));
}

void TestNetDoc::clipboardFailures_data()
{
    QTest::addColumn<int>("failing");   // the step of the clipboard that fails
    QTest::addColumn<QString>("message");
    QTest::newRow("opening fails") << 0 << "Couldn't open the clipboard ...\nanother application must have it";
    QTest::newRow("taking control fails") << 1 << "Couldn't gain control of the clipboard ...";
    QTest::newRow("storing the text fails") << 2 << "Couldn't store text in the clipboard ...";
    QTest::newRow("closing fails") << 3 << "Couldn't complete the clipboard operation ...";
}

void TestNetDoc::clipboardFailures()
{
    QFETCH(int, failing);
    QFETCH(QString, message);
    bool MemoryClipboard::*const steps[] = {&MemoryClipboard::failOpen, &MemoryClipboard::failEmpty,
                                            &MemoryClipboard::failSet, &MemoryClipboard::failClose};
    TestServices t;
    ProbeDoc d(t);
    t.memoryClipboard.*(steps[failing]) = true;
    if (d.clipboardBegin()) {
        d.clipboardAddLine("x");
        d.clipboardEnd();
    }
    QCOMPARE(t.prompts.size(), 1);
    QCOMPARE(t.prompts.first().text, message);
    QCOMPARE(t.prompts.first().helpContext, int(HelpCtx::Clipboard));
    // A failed copy never leaves the clipboard open (unless closing is
    // what failed).
    if (steps[failing] != &MemoryClipboard::failClose) {
        t.memoryClipboard.failOpen = false;
        QVERIFY(t.memoryClipboard.open());
    }
}

void TestNetDoc::restartInCompletionRunsToItsOwnEnd()
{
    // The first reply completes by its length header while its connection
    // is still open; the completion hook restarts with a new request. The
    // old transfer's end must neither complete nor stop the new one.
    FixtureServer server;
    server.enqueueScript(Script().expectLine().send("+5\r\nfirst").delay(500).send("stray").close());
    server.enqueueScript(Script().expectLine().delay(300).send("second reply").close());
    QVERIFY(server.start());
    TestServices s;
    ProbeDoc doc(s);
    doc.onComplete = [&] {
        if (doc.completions == 1) {
            CBookmark next = doc.item();
            next.setSelector("/retry\r\n");
            next.setExpectedSize(0);
            doc.setItem(next);
            doc.restart();
        }
    };
    QVERIFY(doc.OpenItem(item(server.port(), "/first")));
    QTRY_COMPARE_WITH_TIMEOUT(doc.completions, 2, 5000);
    QVERIFY(server.waitForFinished(2));
    QCOMPARE(server.received(1), QByteArray("/retry\r\n"));
    QVERIFY(doc.consumed.endsWith("second reply"));
    QVERIFY(!doc.consumed.contains("stray"));
    QTest::qWait(700);
    QCOMPARE(doc.completions, 2);
    QTRY_COMPARE(s.transactions().liveTransactionCount(), 0);
}

void TestNetDoc::sharedCommands()
{
    TestServices s;
    ProbeDoc doc(s);
    CBookmark it('0', "Thing", "/a/b", "Host.Example", 7070);
    it.setParentUrl("<URL=gopher://host.example:7070/1/a>");
    it.setGopherPlus(true);
    doc.setItem(it);

    CommandState st;
    QVERIFY(doc.onUpdateCommand(Cmd::BackTrack, st));
    QVERIFY(!st.enabled);   // the parent's window is not open
    s.windows.insert(it.parentUrl(), &doc);
    QVERIFY(doc.onUpdateCommand(Cmd::BackTrack, st));
    QVERIFY(st.enabled);
    QVERIFY(doc.onCommand(Cmd::BackTrack));
    QCOMPARE(s.activated, QList<QByteArray>{it.parentUrl()});

    for (int id : {int(Cmd::FileSave), int(Cmd::EditCopy), int(Cmd::FetchItem), int(Cmd::Reload),
                   int(Cmd::AddDirectoryBookmark)}) {
        CommandState state;
        QVERIFY(doc.onUpdateCommand(id, state));
        QVERIFY2(!state.enabled, qPrintable(QString::number(id)));
    }
    CommandState unknown;
    QVERIFY(!doc.onUpdateCommand(Cmd::Find, unknown));

    QVERIFY(doc.onCommand(Cmd::GetBookmarkRoot));
    QCOMPARE(s.openCalls.size(), 1);
    QCOMPARE(s.openCalls.first().url, QByteArray("<URL=gopher://host.example:7070/>"));
    QCOMPARE(s.openCalls.first().selector, QByteArray("\r\n"));
    QVERIFY(doc.onCommand(Cmd::AddBookmark));
    QVERIFY(doc.onCommand(Cmd::FetchItemAs));
    QVERIFY(doc.onCommand(Cmd::InfoOnItem));
    QCOMPARE(s.bookmarksAdded.size(), 1);
    QCOMPARE(s.fetchDialogs.size(), 1);
    QCOMPARE(s.informationShown.size(), 1);
}

QTEST_GUILESS_MAIN(TestNetDoc)
#include "tst_netdoc.moc"
