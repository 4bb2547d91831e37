// A message box runs a loop of its own: while a network step waits for the
// answer, socket events, queued window closes and other transfers go on.
// Each case here does, while a prompt is open, what a user or a queued event
// could do (close the window, cancel, fetch again), lets the network go on,
// and checks that everything ends cleanly: no step touches a document or a
// transaction that has gone, and nothing is left running.
#include <QtTest>

#include "core/commandids.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/tarnwickdoc.h"
#include "core/transactionengine.h"
#include "platform/socketerrors.h"
#include "tests/support/testservices.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
// What a document saw, kept where it outlives the document.
struct DocLog {
    QByteArray bytes;
    int completions = 0;
    bool destroyed = false;
};

class LoggedDoc : public CTarnwickDoc {
public:
    LoggedDoc(Services &s, std::shared_ptr<DocLog> log) : CTarnwickDoc(s), m_log(std::move(log)) {}
    ~LoggedDoc() override { m_log->destroyed = true; }
    bool start(const CBookmark &item) { return OpenItem(item) && transactionId() != 0; }
    void deleteContents() override { m_log->bytes.clear(); }

protected:
    void ProcessData() override
    {
        m_log->bytes += m_reply;
        m_reply.clear();
    }
    void TransferComplete() override
    {
        if (!m_completionHandled) {
            m_completionHandled = true;
            ++m_log->completions;
        }
    }

private:
    std::shared_ptr<DocLog> m_log;
};

// The test's windows: each document lives until its window closes, and a
// document that asks to close goes at the next event-loop pass, as the main
// window does it.
struct Session {
    TestServices s;
    std::vector<std::unique_ptr<LoggedDoc>> docs;
    QObject closer;   // a close still queued when the session ends is dropped with it

    Session()
    {
        s.onCloseDocument = [this](CDocument *doc) {
            QMetaObject::invokeMethod(&closer, [this, doc] { close(doc); }, Qt::QueuedConnection);
        };
    }
    ~Session() { docs.clear(); }

    LoggedDoc *open(const CBookmark &item, std::shared_ptr<DocLog> &log, int kind = OpenKind::Plain)
    {
        log = std::make_shared<DocLog>();
        docs.push_back(std::make_unique<LoggedDoc>(s, log));
        LoggedDoc *doc = docs.back().get();
        doc->setOpenInfo(kind, 1);
        doc->start(item);
        return doc;
    }
    // A document already gone is left alone.
    void close(CDocument *doc)
    {
        const auto it = std::find_if(docs.begin(), docs.end(), [doc](const auto &d) { return d.get() == doc; });
        if (it != docs.end())
            docs.erase(it);
    }
    int timesClosed(CDocument *doc) const { return int(s.closedDocuments.count(doc)); }
    bool idle() { return s.transactions().liveTransactionCount() == 0 && !s.transactions().anyBusy(); }
};

CBookmark textItem(const QByteArray &host, quint16 port, const QByteArray &selector = "/")
{
    return CBookmark('0', "test", selector, host, port);
}

// How each failure prompt of a transfer is brought about.
enum class Failure { Lookup, Connect, Send, Receive, ServerError };

CBookmark failingItem(Failure failure, Session &session, FixtureServer &server)
{
    switch (failure) {
    case Failure::Lookup:
        session.s.resolver().addFailure("nohost.example", SockErr::HostNotFound);
        return textItem("nohost.example", 70);
    case Failure::Connect:
        // Through a lookup, so the refusal comes in a step of its own
        // whether the kernel reports it at once or by the connect event.
        return textItem("localhost", FixtureServer::unusedPort());
    case Failure::Send:
        session.s.sockets().failNextSend(SockErr::ConnAborted);
        break;
    case Failure::Receive:
        session.s.sockets().failNextRecv(SockErr::ConnAborted);
        break;
    case Failure::ServerError:
        server.setDefaultScript(Script().expectLine().send("--1\r\n1Not here\r\n.\r\n").delay(100).close());
        break;
    }
    return textItem("127.0.0.1", server.port());
}

// A server that keeps sending after a pause, so that late events exist.
bool startSlowServer(FixtureServer &server)
{
    server.setDefaultScript(Script().expectLine().send("first").delay(400).send("late").delay(200).close());
    return server.start();
}
}

Q_DECLARE_METATYPE(Failure)

class TestReentrancy : public QObject {
    Q_OBJECT
private slots:
    void documentClosedDuringFailurePrompt_data();
    void documentClosedDuringFailurePrompt();
    void documentClosedDuringCancelQuestion_data();
    void documentClosedDuringCancelQuestion();
    void documentClosedDuringHomeServerMessage();
    void transferCancelledDuringFailurePrompt();
    void cancelAllDuringFailurePromptAsksAgainInside();
    void otherFetchRunsInsideFailurePrompt();
    void reloadDuringFailurePromptKeepsTheWindow();
};

void TestReentrancy::documentClosedDuringFailurePrompt_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<int>("help");
    QTest::newRow("lookup failure") << Failure::Lookup << int(HelpCtx::HostLookup);
    QTest::newRow("connect refused") << Failure::Connect << -1;   // 367 or 368, as the kernel reports it
    QTest::newRow("send error") << Failure::Send << int(HelpCtx::Send);
    QTest::newRow("receive error") << Failure::Receive << 0;
    QTest::newRow("server error") << Failure::ServerError << int(HelpCtx::ServerError);
}

void TestReentrancy::documentClosedDuringFailurePrompt()
{
    QFETCH(Failure, failure);
    QFETCH(int, help);
    FixtureServer server;
    QVERIFY(startSlowServer(server));
    Session session;
    std::shared_ptr<DocLog> log;
    LoggedDoc *doc = session.open(failingItem(failure, session, server), log);
    QVERIFY(doc->transactionId() != 0);
    const QByteArray url = doc->url();
    QVERIFY(session.s.findWindow(url) == doc);

    // The window goes while its message is up; the network carries on.
    session.s.whilePrompt = [&](const RecordedPrompt &) { session.close(doc); };
    session.s.promptLoopMs = 300;
    QTRY_COMPARE(session.s.prompts.size(), 1);
    QTRY_VERIFY(session.idle());
    QTest::qWait(300);

    QVERIFY(log->destroyed);
    QCOMPARE(session.s.prompts.size(), 1);
    if (help >= 0)
        QCOMPARE(session.s.prompts.first().helpContext, help);
    else
        QVERIFY(QList<int>({HelpCtx::Connect, HelpCtx::ConnectEvent}).contains(session.s.prompts.first().helpContext));
    // A freed document is never told of the failure, so never asks to close.
    QVERIFY(session.s.closedDocuments.isEmpty());
    QVERIFY(!session.s.findWindow(url));
    QCOMPARE(log->completions, 0);
}

void TestReentrancy::documentClosedDuringCancelQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("answered OK (close)") << int(MsgAnswer::Ok);
    QTest::newRow("answered Cancel (keep the data)") << int(MsgAnswer::Cancel);
}

void TestReentrancy::documentClosedDuringCancelQuestion()
{
    QFETCH(int, answer);
    FixtureServer server;
    QVERIFY(startSlowServer(server));
    Session session;
    std::shared_ptr<DocLog> log;
    LoggedDoc *doc = session.open(textItem("127.0.0.1", server.port()), log);
    QTRY_COMPARE(log->bytes, QByteArray("first"));

    session.s.answers.enqueue(answer);
    session.s.whilePrompt = [&](const RecordedPrompt &) { session.close(doc); };
    session.s.promptLoopMs = 100;
    session.s.transactions().cancel(doc->transactionId());   // the Cancel command

    QCOMPARE(session.s.prompts.size(), 1);
    QCOMPARE(session.s.prompts.first().buttons, MsgButtons::OkCancel);
    QVERIFY(log->destroyed);
    QTRY_VERIFY(session.idle());
    QTest::qWait(700);   // the server's late bytes reach nobody
    QVERIFY(session.s.closedDocuments.isEmpty());
    QCOMPARE(log->completions, 0);
    QCOMPARE(log->bytes, QByteArray("first"));
}

void TestReentrancy::documentClosedDuringHomeServerMessage()
{
    // The last home server failed: its window goes while the user is told,
    // and the configuration dialog still follows the message.
    Session session;
    SettingsAccess(session.s.settings()).writeInt(Sect::HomeGopher, Key::HomeCount, 1);
    session.s.resolver().addFailure("nohost.example", SockErr::HostNotFound);
    std::shared_ptr<DocLog> log;
    LoggedDoc *doc = session.open(textItem("nohost.example", 70), log, OpenKind::HomeServer);
    session.s.whilePrompt = [&](const RecordedPrompt &p) {
        if (p.text.startsWith(QLatin1String("You could not reach")))
            session.close(doc);
    };
    QTRY_COMPARE(session.s.prompts.size(), 2);
    QTRY_VERIFY(session.idle());
    QVERIFY(log->destroyed);
    QCOMPARE(session.s.homeServerDialogs, 1);
    QVERIFY(session.s.closedDocuments.isEmpty());
}

void TestReentrancy::transferCancelledDuringFailurePrompt()
{
    // The failing transaction is cancelled from inside its own failure
    // report: it goes while the report is still on the stack.
    FixtureServer server;
    QVERIFY(startSlowServer(server));
    Session session;
    session.s.sockets().failNextRecv(SockErr::ConnAborted);
    std::shared_ptr<DocLog> log;
    LoggedDoc *doc = session.open(textItem("127.0.0.1", server.port()), log);
    session.s.whilePrompt = [&](const RecordedPrompt &) { session.s.transactions().cancel(doc->transactionId()); };
    session.s.promptLoopMs = 100;
    QTRY_COMPARE(session.s.prompts.size(), 1);
    QTRY_VERIFY(session.idle());
    QTRY_VERIFY(log->destroyed);
    // Closed once, for the cancel: the failure after it is nobody's.
    QCOMPARE(session.timesClosed(doc), 1);
    QCOMPARE(session.s.prompts.size(), 1);
}

void TestReentrancy::cancelAllDuringFailurePromptAsksAgainInside()
{
    FixtureServer server;
    QVERIFY(startSlowServer(server));
    Session session;
    std::shared_ptr<DocLog> slowLog, failingLog;
    LoggedDoc *slow = session.open(textItem("127.0.0.1", server.port()), slowLog);
    QTRY_COMPARE(slowLog->bytes, QByteArray("first"));
    session.s.resolver().addFailure("nohost.example", SockErr::HostNotFound);
    LoggedDoc *failing = session.open(textItem("nohost.example", 70), failingLog);

    // Cancel All from inside the failure message: the slow window's cancel
    // question opens on top of it.
    session.s.whilePrompt = [&](const RecordedPrompt &) {
        if (session.s.promptDepth == 1)
            session.s.transactions().cancelAll();
    };
    session.s.promptLoopMs = 100;
    QTRY_COMPARE(session.s.prompts.size(), 2);
    QTRY_VERIFY(session.idle());
    QCOMPARE(session.s.maxPromptDepth, 2);
    QCOMPARE(session.s.prompts.at(0).helpContext, int(HelpCtx::HostLookup));
    QCOMPARE(session.s.prompts.at(1).buttons, MsgButtons::OkCancel);
    QTRY_VERIFY(slowLog->destroyed && failingLog->destroyed);
    QCOMPARE(session.timesClosed(slow), 1);
    QCOMPARE(session.timesClosed(failing), 1);
    QTest::qWait(700);
    QCOMPARE(slowLog->bytes, QByteArray("first"));
    QCOMPARE(slowLog->completions, 0);
}

void TestReentrancy::otherFetchRunsInsideFailurePrompt()
{
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().sendChunks(QByteArray(20000, 'x'), 1000, 5).close());
    QVERIFY(server.start());
    Session session;
    session.s.resolver().addFailure("nohost.example", SockErr::HostNotFound);
    std::shared_ptr<DocLog> failingLog, otherLog;
    LoggedDoc *failing = session.open(textItem("nohost.example", 70), failingLog);

    // A whole transfer starts and ends inside the failure message.
    session.s.whilePrompt = [&](const RecordedPrompt &) {
        session.open(textItem("127.0.0.1", server.port(), "/other"), otherLog);
    };
    session.s.promptLoopUntil = [&] { return otherLog && otherLog->completions == 1; };
    QTRY_COMPARE(session.s.prompts.size(), 1);
    QTRY_VERIFY(session.idle());
    QVERIFY(otherLog);
    QCOMPARE(otherLog->completions, 1);
    QCOMPARE(otherLog->bytes, QByteArray(20000, 'x'));
    QCOMPARE(server.received(0), QByteArray("/other\r\n"));
    QTRY_COMPARE(session.timesClosed(failing), 1);
    QCOMPARE(session.s.prompts.size(), 1);
}

void TestReentrancy::reloadDuringFailurePromptKeepsTheWindow()
{
    // The window fetches again while the failure of its first transfer is
    // shown: that old failure must not close the window that has moved on.
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().send("fresh").close());
    QVERIFY(server.start());
    Session session;
    session.s.sockets().failNextRecv(SockErr::ConnAborted);
    std::shared_ptr<DocLog> log;
    LoggedDoc *doc = session.open(textItem("127.0.0.1", server.port()), log);
    const quint32 firstId = doc->transactionId();
    session.s.whilePrompt = [&](const RecordedPrompt &) { doc->onCommand(Cmd::Reload); };
    session.s.promptLoopUntil = [&] { return log->completions == 1; };
    QTRY_COMPARE(session.s.prompts.size(), 1);
    QTRY_VERIFY(session.idle());
    QTest::qWait(50);   // a queued close would have run by now
    QCOMPARE(session.timesClosed(doc), 0);
    QVERIFY(!log->destroyed);
    QVERIFY(doc->transactionId() != firstId);
    QCOMPARE(log->completions, 1);
    QCOMPARE(log->bytes, QByteArray("fresh"));
}

QTEST_GUILESS_MAIN(TestReentrancy)
#include "tst_reentrancy.moc"
