// The ask document: fetching the ask lines (the request on the wire, the
// reply cap, the failures), Send with and without a file (what open-item is
// handed), and Browse choosing the file and guessing its mode.
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

#include "core/itemurl.h"
#include "gopherplus/model/askitems.h"
#include "gopherplus/model/asktext.h"
#include "tests/support/testservices.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
CBookmark askItem(quint16 port, const QByteArray &selector = "/form")
{
    CBookmark item('0', "Survey", selector, "127.0.0.1", port);
    item.setGopherPlus(true);
    item.setAsk(true);
    return item;
}

// Keeps the notices a view of the document would get.
struct NoticeRecorder : DocumentObserver {
    QList<QList<QByteArray>> askLists;
    void documentChanged(CDocument *, const DocumentNotice &notice) override
    {
        if (const auto *arrived = notice.as<AskListArrived>())
            askLists.append(arrived->lines);
    }
};

struct Opened {
    CBookmark item;
    int kind = -1;
    UploadRecord upload;
};

void recordOpened(TestServices &s, QList<Opened> &opened)
{
    s.opener = [&opened](CBookmark &item, int kind, int, const UploadRecord &upload) -> CTarnwickDoc * {
        opened.append({item, kind, upload});
        return nullptr;
    };
}

QByteArray readAll(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    return bytes;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return file.fileName();
}

const QByteArray AskBlock = "+INFO: 0Survey\t/form\t127.0.0.1\t70\t?\r\n"
                            "+ASK:\r\n"
                            " Ask: Name\tNobody\r\n"
                            " Select: Agree?:1\r\n";
}

class TestAskText : public QObject {
    Q_OBJECT
private slots:
    void fetchesItsAskLines_data();
    void fetchesItsAskLines();
    void knownAskLinesFetchNothing();
    void withoutAskLinesTheWindowCloses_data();
    void withoutAskLinesTheWindowCloses();
    void replyIsCapped();
    void send_data();
    void send();
    void sendRefusedWhenTheFileCannotBeRead_data();
    void sendRefusedWhenTheFileCannotBeRead();
    void browse_data();
    void browse();
};

void TestAskText::fetchesItsAskLines_data()
{
    QTest::addColumn<bool>("views");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<Script>("script");
    QTest::newRow("no views, reply ends at close") << false << QByteArray("/form\t!\r\n")
                                                   << Script().expectLine().send("+-2\r\n" + AskBlock).close();
    // The server keeps the line open: the period line alone ends the reply.
    QTest::newRow("views known, period line") << true << QByteArray("/form\t!+ASK\r\n")
                                              << Script().expectLine().send("+-1\r\n" + AskBlock + ".\r\n").delay(5000).close();
}

void TestAskText::fetchesItsAskLines()
{
    QFETCH(bool, views);
    QFETCH(QByteArray, request);
    QFETCH(Script, script);
    FixtureServer server;
    server.enqueueScript(script);
    QVERIFY(server.start());
    TestServices s;
    CAskText doc(s);
    NoticeRecorder view;
    doc.addObserver(&view);
    CBookmark item = askItem(server.port());
    if (views)
        item.appendViewLine("text/plain: <1k>");
    QVERIFY(doc.OpenItem(item));
    QCOMPARE(doc.title(), QStringLiteral("Survey"));
    QCOMPARE(s.statusFor(&doc).last(), QStringLiteral("Getting ask info ..."));
    QCOMPARE(s.windows.value(itemUrl(askItem(server.port()))), &doc);

    QTRY_COMPARE_WITH_TIMEOUT(view.askLists.size(), 1, 3000);
    QCOMPARE(server.received(0), request);
    QCOMPARE(view.askLists.first(), (QList<QByteArray>{"Ask: Name\tNobody", "Select: Agree?:1"}));
    // Submissions start from the item's own selector again.
    QCOMPARE(doc.item().request(), QByteArray("/form\r\n"));
    QVERIFY(s.prompts.isEmpty());
    QVERIFY(s.closedDocuments.isEmpty());
    // However the transfer ends, the form is made once.
    QTRY_VERIFY(!doc.isBusy());
    QCOMPARE(view.askLists.size(), 1);
    doc.removeObserver(&view);
}

void TestAskText::knownAskLinesFetchNothing()
{
    FixtureServer server;
    QVERIFY(server.start());
    TestServices s;
    CAskText doc(s);
    CBookmark item = askItem(server.port(), "/form\t+");
    item.setAskLines({"Ask: Name"});
    QVERIFY(doc.OpenItem(item));
    QVERIFY(!doc.isBusy());
    QCOMPARE(doc.item().askLines(), QList<QByteArray>{"Ask: Name"});
    QCOMPARE(doc.item().request(), QByteArray("/form\t+\r\n"));
    QTest::qWait(50);
    QCOMPARE(server.connectionCount(), 0);
    QVERIFY(s.statusFor(&doc).isEmpty());
}

void TestAskText::withoutAskLinesTheWindowCloses_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("prompts");   // the engine reports a refused connection first
    QTest::newRow("attributes without +ASK") << false << QByteArray("+-2\r\n+INFO: 0Survey\t/form\th\t70\t+\r\n") << 1;
    QTest::newRow("empty +ASK block") << false << QByteArray("+-2\r\n+ASK:\r\n") << 1;
    QTest::newRow("nothing at all") << false << QByteArray() << 1;
    QTest::newRow("connection refused") << true << QByteArray() << 2;
}

void TestAskText::withoutAskLinesTheWindowCloses()
{
    QFETCH(bool, refused);
    QFETCH(QByteArray, reply);
    QFETCH(int, prompts);
    FixtureServer server;
    server.enqueueScript(Script().expectLine().send(reply).close());
    QVERIFY(server.start());
    TestServices s;
    CAskText doc(s);
    NoticeRecorder view;
    doc.addObserver(&view);
    QVERIFY(doc.OpenItem(askItem(refused ? FixtureServer::unusedPort() : server.port())));
    QTRY_COMPARE_WITH_TIMEOUT(s.closedDocuments.size(), 1, 3000);
    QCOMPARE(s.closedDocuments.first(), &doc);
    QCOMPARE(s.prompts.size(), prompts);
    QCOMPARE(s.prompts.last().text, QStringLiteral("Failed to retrieve ask data"));
    QCOMPARE(s.prompts.last().buttons, MsgButtons::Ok);
    QVERIFY(view.askLists.isEmpty());
    QVERIFY(s.openCalls.isEmpty());
    doc.removeObserver(&view);
}

void TestAskText::replyIsCapped()
{
    // Chunks straight into the receive step: one that would overflow is
    // dropped whole, a later one that fits exactly is kept.
    TestServices s;
    CAskText doc(s);
    for (int size : {32000, 1000, 766, 1})
        QVERIFY(!doc.receive(QByteArray(size, 'x')));
    QCOMPARE(doc.attributeReply().size(), qsizetype(32766));
    QCOMPARE(doc.replyMode(), int(ReplyMode::Plain));
    QVERIFY(s.statusFor(&doc).isEmpty());
}

void TestAskText::send_data()
{
    QTest::addColumn<QByteArray>("file");     // "-": the form has no file item
    QTest::addColumn<bool>("binary");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<bool>("terminate");
    const QByteArray request = "/form\t+\t1\r\n";
    QTest::newRow("answers only") << QByteArray("-") << false << int(OpenKind::Plain)
                                  << request + "+-1\r\nAlice\r\n1\r\n.\r\n" << false;
    QTest::newRow("text file") << QByteArray("one\r\ntwo") << false << int(OpenKind::Upload)
                               << request + "+-1\r\nAlice\r\n1\r\n" << true;
    QTest::newRow("binary file") << QByteArray("\x00\x01\x02", 3) << true << int(OpenKind::Upload)
                                 << request + "+13\r\nAlice\r\n1\r\n" << false;
    // Nothing follows the answers, so the block must end without the file.
    QTest::newRow("empty text file") << QByteArray() << false << int(OpenKind::Plain)
                                     << request + "+-1\r\nAlice\r\n1\r\n.\r\n" << false;
    QTest::newRow("empty binary file") << QByteArray() << true << int(OpenKind::Plain)
                                       << request + "+10\r\nAlice\r\n1\r\n" << false;
}

void TestAskText::send()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, binary);
    QFETCH(int, kind);
    QFETCH(QByteArray, selector);
    QFETCH(bool, terminate);
    QTemporaryDir dir;
    TestServices s;
    QList<Opened> opened;
    recordOpened(s, opened);
    CAskText doc(s);
    CBookmark item = askItem(70);
    QList<QByteArray> lines{"Note: Hello", "Ask: Name\tAlice", "Select: Agree?:1"};
    if (file != "-")
        lines.append("ChooseF: Upload");
    item.setAskLines(lines);
    QVERIFY(doc.OpenItem(item));
    AskForm form = buildAskForm(lines);
    if (CAIChooseF *upload = form.firstFileItem()) {
        upload->setFileName(writeFile(dir, "upload", file));
        upload->setText(!binary);
        upload->setBinary(binary);
    }

    QVERIFY(doc.send(form));
    QCOMPARE(opened.size(), 1);
    const Opened &o = opened.first();
    QCOMPARE(o.item.request(), selector);
    QVERIFY(!o.item.isAsk());
    QVERIFY(o.item.isGopherPlus());
    QCOMPARE(o.item.type(), '0');
    QCOMPARE(o.kind, kind);
    if (kind == OpenKind::Upload) {
        QVERIFY(o.upload.file >= 0);
        QCOMPARE(o.upload.size, quint32(file.size()));
        QCOMPARE(o.upload.terminate, terminate);
        QCOMPARE(readAll(o.upload.file), file);
        ::close(o.upload.file);
    } else {
        QCOMPARE(o.upload.file, -1);
    }
    QCOMPARE(s.closedDocuments, QList<CDocument *>{&doc});
    QVERIFY(s.prompts.isEmpty());
}

void TestAskText::sendRefusedWhenTheFileCannotBeRead_data()
{
    QTest::addColumn<QString>("name");   // in the temporary directory unless it is <none> or empty
    QTest::addColumn<bool>("chosen");    // whether a file was chosen at all
    QTest::newRow("no file chosen") << QStringLiteral("<none>") << false;
    QTest::newRow("chosen file rejected") << QString() << false;
    QTest::newRow("file gone since") << QStringLiteral("missing") << true;
    QTest::newRow("a directory") << QStringLiteral(".") << true;
    QTest::newRow("a pipe") << QStringLiteral("fifo") << true;
}

void TestAskText::sendRefusedWhenTheFileCannotBeRead()
{
    QFETCH(QString, name);
    QFETCH(bool, chosen);
    QTemporaryDir dir;
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600) == 0);
    if (chosen)
        name = QDir::cleanPath(dir.filePath(name));
    TestServices s;
    QList<Opened> opened;
    recordOpened(s, opened);
    CAskText doc(s);
    const QList<QByteArray> lines{"Ask: Name", "ChooseF: Upload"};
    CBookmark item = askItem(70);
    item.setAskLines(lines);
    QVERIFY(doc.OpenItem(item));
    AskForm form = buildAskForm(lines);
    if (name != QLatin1String("<none>"))
        form.firstFileItem()->setFileName(name);
    form.firstFileItem()->setText(true);

    QVERIFY(!doc.send(form));
    QCOMPARE(s.prompts.size(), 1);
    QCOMPARE(s.prompts.first().text,
             chosen ? name + QStringLiteral("\nTarnwick could not open this file!") : CAskText::noFileChosen());
    QVERIFY(opened.isEmpty());
    QVERIFY(s.closedDocuments.isEmpty());
}

void TestAskText::browse_data()
{
    QTest::addColumn<QByteArray>("content");   // "fifo": a pipe is chosen
    QTest::addColumn<QString>("message");      // after "The file <name>"
    QTest::addColumn<QString>("state");        // the file item afterwards
    const QString readable = QStringLiteral(" was not readable.  Please try again. ");
    QTest::newRow("plain text") << QByteArray("Hello,\tworld!\r\n\f\v~") << QString() << "name text";
    QTest::newRow("a NUL byte") << QByteArray("abc\0def", 7) << QString() << "name binary";
    QTest::newRow("a byte above 127") << QByteArray("caf\xc3\xa9") << QString() << "name binary";
    QTest::newRow("only the first 512 bytes count") << QByteArray(512, 'a') + '\x01' << QString() << "name text";
    QTest::newRow("empty file") << QByteArray() << " is empty!  Please try again. " << "empty";
    QTest::newRow("a pipe") << QByteArray("fifo") << readable << "<none>";
}

void TestAskText::browse()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(QString, state);
    QTemporaryDir dir;
    QString path;
    if (content == "fifo") {
        path = dir.filePath("fifo");
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else {
        path = writeFile(dir, "chosen", content);
    }
    TestServices s;
    s.fileNames.enqueue(path);
    CAskText doc(s);
    AskForm form = buildAskForm({"ChooseF: First", "ChooseF: Second"});
    CAIChooseF &first = *form.firstFileItem();
    QVERIFY(doc.browse(first) == (content != "fifo"));
    QCOMPARE(s.fileRequests.size(), 1);
    QCOMPARE(s.fileRequests.first().title, QStringLiteral("Select a file for upload"));
    QCOMPARE(s.fileRequests.first().filter, QStringLiteral("All files (*)"));
    if (message.isEmpty()) {
        QVERIFY(s.prompts.isEmpty());
    } else {
        QCOMPARE(s.prompts.size(), 1);
        QCOMPARE(s.prompts.first().text, QStringLiteral("The file ") + path + message);
        QCOMPARE(s.prompts.first().buttons, MsgButtons::OkCancel);
    }
    const QString got = first.fileName() == path
                            ? QStringLiteral("name ") + (first.isText() ? "text" : first.isBinary() ? "binary" : "none")
                            : (first.fileName().isEmpty() ? QStringLiteral("empty") : first.fileName());
    QCOMPARE(got, state);
    // The other file item is left alone.
    QCOMPARE(static_cast<const CAIChooseF &>(*form.items[1]).fileName(), QStringLiteral("<none>"));

    // Cancelling the dialog changes nothing.
    const QString before = first.fileName();
    QVERIFY(!doc.browse(first));
    QCOMPARE(first.fileName(), before);
}

QTEST_MAIN(TestAskText)
#include "tst_asktext.moc"
