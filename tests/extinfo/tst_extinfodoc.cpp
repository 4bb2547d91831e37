// The attribute fetch: the request on the wire, the reply cap, the end of
// the reply, and what the completion opens or reports; and its window.
#include <QtTest>

#include "core/itemurl.h"

#include <QLabel>
#include <QMdiArea>

#include "gopherplus/model/extinfodoc.h"
#include "gopherplus/view/extinfoview.h"
#include "tests/support/testservices.h"
#include "toolkit/doctemplate.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
CBookmark plusItem(quint16 port, const QByteArray &selector = "/docs/readme\t+")
{
    CBookmark item('0', "Readme", selector, "127.0.0.1", port);
    item.setGopherPlus(true);
    return item;
}

// Keeps a copy of every item the document opens again.
void recordOpened(TestServices &s, QList<CBookmark> &opened)
{
    s.opener = [&opened](CBookmark &item, int, int, const UploadRecord &) -> CTarnwickDoc * {
        opened.append(item);
        return nullptr;
    };
}

const QByteArray Blocks = "+INFO: 0Readme\t/docs/readme\t127.0.0.1\t70\t+\r\n"
                          "+VIEWS:\r\n"
                          " Text/plain: <1k>\r\n"
                          "+ABSTRACT:\r\n"
                          " The readme.\r\n"
                          ".\r\n";
}

class TestExtInfoDoc : public QObject {
    Q_OBJECT
private slots:
    void attributeRequest_data();
    void attributeRequest();
    void fetchThenOpenAgain();
    void nothingReceivedIsReported();
    void refusedConnectionIsReportedToo();
    void replyIsCappedAndStillEnds();
    void capBoundary();
    void windowFitsItsLine();
};

void TestExtInfoDoc::attributeRequest_data()
{
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("plain Gopher+ suffix") << QByteArray("/docs/readme\t+\r\n") << QByteArray("/docs/readme\t!\r\n");
    QTest::newRow("a view already chosen") << QByteArray("/docs/readme\t+application/postscript En_US\r\n")
                                           << QByteArray("/docs/readme\t!\r\n");
    QTest::newRow("no suffix") << QByteArray("/plain\r\n") << QByteArray("/plain\t!\r\n");
    QTest::newRow("empty selector") << QByteArray("\r\n") << QByteArray("\t!\r\n");
    QTest::newRow("LF before any TAB") << QByteArray("/a\nb\t+\r\n") << QByteArray("/a\t!\r\n");
}

void TestExtInfoDoc::attributeRequest()
{
    QFETCH(QByteArray, selector);
    QFETCH(QByteArray, request);
    CBookmark item('0', "Readme", selector, "127.0.0.1", 70);
    CExtInfoDoc::askForAttributes(item);
    QCOMPARE(item.request(), request);
}

void TestExtInfoDoc::fetchThenOpenAgain()
{
    // The server keeps the connection open: the end line alone completes.
    FixtureServer server;
    server.enqueueScript(Script().expectLine().send("+-1\r\n" + Blocks).delay(5000).close());
    QVERIFY(server.start());
    TestServices s;
    QList<CBookmark> opened;
    recordOpened(s, opened);
    CExtInfoDoc doc(s);
    QVERIFY(doc.OpenItem(plusItem(server.port())));
    QCOMPARE(doc.title(), QStringLiteral("Readme"));
    // While it fetches, opening the item again finds this window.
    CBookmark pending = plusItem(server.port());
    pending.setType('$');
    QCOMPARE(s.windows.value(itemUrl(pending)), &doc);
    QTRY_COMPARE_WITH_TIMEOUT(s.openCalls.size(), 1, 2000);
    QCOMPARE(server.received(0), QByteArray("/docs/readme\t!\r\n"));

    QCOMPARE(s.openCalls.first().selector, QByteArray("/docs/readme\t+\r\n"));
    QCOMPARE(s.openCalls.first().kind, int(OpenKind::Plain));
    const CBookmark &item = opened.first();
    QCOMPARE(item.attributeText(), QByteArray("Extended information:\r\nExtended view info:\r\nText/plain: <1k>\r\n"
                                              "Abstract:\r\nThe readme.\r\n"));
    QCOMPARE(item.viewLines(), QList<QByteArray>{"Text/plain: <1k>"});
    QCOMPARE(doc.item().request(), QByteArray("/docs/readme\t+\r\n"));
    QCOMPARE(s.closedDocuments, QList<CDocument *>{&doc});
    QVERIFY(s.prompts.isEmpty());
    QCOMPARE(s.statusFor(&doc).last(), QStringLiteral("Received %1 bytes").arg(Blocks.size()));
    // The window stands in for the item only while it fetches.
    QVERIFY(s.windows.isEmpty());

    // The transfer's own end calls the completion again: nothing more happens.
    QTRY_VERIFY(!doc.isBusy());
    QCOMPARE(s.openCalls.size(), 1);
    QCOMPARE(s.closedDocuments.size(), 1);
}

void TestExtInfoDoc::nothingReceivedIsReported()
{
    FixtureServer server;
    server.enqueueScript(Script().expectLine().close());
    QVERIFY(server.start());
    TestServices s;
    CExtInfoDoc doc(s);
    QVERIFY(doc.OpenItem(plusItem(server.port())));
    QTRY_COMPARE(s.closedDocuments.size(), 1);
    QCOMPARE(s.prompts.size(), 1);
    QCOMPARE(s.prompts.first().text, QStringLiteral("Failed to retrieve extended information\n for 'Readme'"));
    QCOMPARE(s.prompts.first().icon, MsgIcon::None);
    QCOMPARE(s.prompts.first().buttons, MsgButtons::Ok);
    QVERIFY(s.openCalls.isEmpty());
    QVERIFY(doc.item().attributeText().isEmpty());
}

void TestExtInfoDoc::refusedConnectionIsReportedToo()
{
    TestServices s;
    CExtInfoDoc doc(s);
    doc.OpenItem(plusItem(FixtureServer::unusedPort()));
    QTRY_COMPARE(s.closedDocuments.size(), 1);
    // The engine's own connect message, then this window's.
    QCOMPARE(s.prompts.size(), 2);
    QCOMPARE(s.prompts.last().text, QStringLiteral("Failed to retrieve extended information\n for 'Readme'"));
    QVERIFY(s.openCalls.isEmpty());
}

void TestExtInfoDoc::replyIsCappedAndStillEnds()
{
    // 40,000 bytes without a "+-1" header, in 1,000-byte pieces: the kept
    // part stays under the cap, the dropped last piece carries the end
    // line, and the fetch still completes without waiting for the close.
    QByteArray reply = "+ABSTRACT:\r\n";
    while (reply.size() < 39000)
        reply += QByteArray(98, 'a') + "\r\n";
    reply += QByteArray(40000 - 3 - 2 - reply.size(), 'b') + "\r\n.\r\n";
    QCOMPARE(reply.size(), 40000);
    FixtureServer server;
    server.enqueueScript(Script().expectLine().sendChunks(reply, 1000, 5).delay(5000).close());
    QVERIFY(server.start());
    TestServices s;
    QList<CBookmark> opened;
    recordOpened(s, opened);
    CExtInfoDoc doc(s);
    QVERIFY(doc.OpenItem(plusItem(server.port())));
    QTRY_COMPARE_WITH_TIMEOUT(s.openCalls.size(), 1, 4000);
    QVERIFY(doc.attributeReply().size() <= CExtInfoDoc::MaxReply);
    QVERIFY(doc.attributeReply().size() > 30000);
    QVERIFY(opened.first().attributeText().startsWith("Extended information:\r\nAbstract:\r\naaaa"));
    QCOMPARE(s.statusFor(&doc).last(), QStringLiteral("Received %1 bytes").arg(doc.attributeReply().size()));
}

void TestExtInfoDoc::capBoundary()
{
    // Chunks straight into the receive step: the one that would overflow
    // keeps what fits, and the reply ends there, endless or not.
    TestServices s;
    CExtInfoDoc doc(s);
    QVERIFY(!doc.receive(QByteArray(32000, 'x')));
    QVERIFY(doc.receive(QByteArray(1000, 'y')));
    QCOMPARE(doc.attributeReply(), QByteArray(32000, 'x') + QByteArray(766, 'y'));
    QCOMPARE(doc.replyMode(), int(ReplyMode::DotTerminated));
    QCOMPARE(s.statusFor(&doc).first(), QStringLiteral("Received 32000 bytes"));
    QVERIFY(s.statusFor(&doc).contains(QStringLiteral("Received 32766 bytes")));
}

void TestExtInfoDoc::windowFitsItsLine()
{
    FixtureServer server;
    server.setDefaultScript(Script().expectLine().delay(3000).close());
    QVERIFY(server.start());
    TestServices s;
    DocTemplate tmpl(
        362, [&s] { return std::unique_ptr<CDocument>(std::make_unique<CExtInfoDoc>(s)); },
        [] { return new ChildFrameBase; },
        [](CDocument *doc) {
            auto *view = new CExtInfo(static_cast<CExtInfoDoc *>(doc));
            return ViewParts{view, view, nullptr};
        });
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    ChildFrameBase *frame = tmpl.createFrame(tmpl.createDocument(), &area);
    QVERIFY(frame);
    QVERIFY(static_cast<CExtInfoDoc *>(frame->document())->OpenItem(plusItem(server.port())));
    tmpl.initialUpdate(frame);

    QCOMPARE(frame->windowTitle(), QStringLiteral("Readme"));
    auto *label = frame->view()->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Getting extended information for bookmark ..."));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    // A one-line form: wide enough for the line, not a full-size window.
    const QSize view = frame->view()->size();
    QVERIFY2(view.width() >= label->sizeHint().width() && view.width() < 500, qPrintable(QString::number(view.width())));
    QVERIFY2(view.height() >= label->sizeHint().height() && view.height() < 80,
             qPrintable(QString::number(view.height())));
    QVERIFY(frame->height() < 200);
    delete frame;
}

QTEST_MAIN(TestExtInfoDoc)
#include "tst_extinfodoc.moc"
