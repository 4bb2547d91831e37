// A text from real servers: /plain.txt (UTF-8 and Latin-1 lines) arrives as
// the lines the server sends, without any end line. pygopherd sends the
// file's bytes; gophernicus recodes the Latin-1 line to UTF-8.
#include <QtTest>

#include "documents/model/gophertextdoc.h"
#include "tests/peers/peers.h"
#include "tests/support/testservices.h"

class TestTextPeers : public QObject {
    Q_OBJECT
private slots:
    void plainTextArrivesAsItsLines_data();
    void plainTextArrivesAsItsLines();
};

void TestTextPeers::plainTextArrivesAsItsLines_data()
{
    QTest::addColumn<bool>("gophernicus");
    QTest::addColumn<bool>("fileBytes");
    QTest::newRow("pygopherd") << false << true;
    QTest::newRow("gophernicus") << true << false;
}

void TestTextPeers::plainTextArrivesAsItsLines()
{
    QFETCH(bool, gophernicus);
    QFETCH(bool, fileBytes);
    const Peers peers = Peers::load();
    if (!peers.ok)
        QSKIP(qPrintable(peers.error));
    const quint16 port = gophernicus ? peers.gophernicus : peers.pygopherd;
    QByteArray sent = peerBlockingFetch(port, "/plain.txt\r\n");
    sent.replace("\r\n", "\n");
    QList<QByteArray> expected = sent.split('\n');
    QCOMPARE(expected.takeLast(), QByteArray());
    if (expected.last() == ".")
        expected.removeLast();
    QList<QByteArray> inFile = peerContentFile(peers, QStringLiteral("plain.txt")).split('\n');
    inFile.removeLast();
    QCOMPARE(expected.size(), inFile.size());
    if (fileBytes)
        QCOMPARE(expected, inFile);

    TestServices s;
    CGopherTextDoc doc(s);
    QVERIFY(doc.OpenItem(CBookmark('0', "Plain text", "/plain.txt", "127.0.0.1", port)));
    const QString done = QStringLiteral("Received %1 lines ... done").arg(expected.size());
    QTRY_VERIFY_WITH_TIMEOUT(doc.isComplete(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(s.statusFor(&doc).contains(done), 10000);
    QList<QByteArray> lines;
    for (int i = 0; i < doc.lineCount(); ++i)
        lines.append(doc.line(i));
    QCOMPARE(lines, expected);
    QVERIFY(s.prompts.isEmpty());
}

QTEST_GUILESS_MAIN(TestTextPeers)
#include "tst_text_peers.moc"
