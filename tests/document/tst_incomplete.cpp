// A reply that ends before it is whole, in the real documents: they keep
// what arrived, never turn a piece of a line into a menu item, and say on
// the status line that the transfer was cut off.
#include <QtTest>

#include "directory/model/gopherdir.h"
#include "documents/model/gophertextdoc.h"
#include "tests/support/testservices.h"

namespace {
template <class Doc>
void run(Doc &doc, const QByteArray &reply, bool reset)
{
    // In small chunks, so that a line may be split anywhere; as the engine
    // does, nothing more once the document says the reply is complete.
    for (qsizetype i = 0; i < reply.size(); i += 5) {
        if (doc.receive(QByteArrayView(reply).sliced(i, qMin<qsizetype>(5, reply.size() - i))))
            break;
    }
    if (reset)
        doc.connectionWasReset();
    doc.finish();
}
}

class TestIncomplete : public QObject {
    Q_OBJECT
private slots:
    void directory_data();
    void directory();
    void text_data();
    void text();
};

void TestIncomplete::directory_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QList<QByteArray>>("titles");
    QTest::addColumn<QString>("status");
    const QByteArray one = "0One\t/one\th\t70\r\n";
    const QByteArray piece = "0Partial\t/pa";
    QTest::newRow("orderly close keeps an unended last line")
        << one + "0Two\t/two\th\t70" << false << QList<QByteArray>{"One", "Two"}
        << "Received 2 menu items ... done";
    QTest::newRow("reset mid-line") << one + piece << true << QList<QByteArray>{"One"}
                                    << "Transfer cut off after 28 bytes: the server reset the connection";
    QTest::newRow("length header, closed mid-line")
        << "+100\r\n" + one + piece << false << QList<QByteArray>{"One"} << "Transfer cut off after 28 of 100 bytes";
    QTest::newRow("reset after the end line") << one + ".\r\n" << true << QList<QByteArray>{"One"}
                                              << "Received 1 menu items ... done";
}

void TestIncomplete::directory()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, reset);
    QFETCH(QList<QByteArray>, titles);
    QFETCH(QString, status);
    TestServices s;
    CGopherDir doc(s);
    run(doc, reply, reset);
    QList<QByteArray> seen;
    for (qsizetype i = 0; i < doc.itemCount(); ++i)
        seen.append(doc.itemAt(i)->title());
    QCOMPARE(seen, titles);
    QVERIFY(doc.isMenuComplete());
    QCOMPARE(s.statusFor(&doc).last(), status);
    QVERIFY(s.closedDocuments.isEmpty());
}

void TestIncomplete::text_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("status");
    const QByteArray text = "line1\r\nline2\r\n";
    QTest::newRow("length header, whole") << "+14\r\n" + text + "stray\r\n" << false << 2
                                          << "Received 2 lines ... done";
    QTest::newRow("length header, closed short") << "+100\r\n" + text << false << 2
                                                 << "Transfer cut off after 14 of 100 bytes";
    // What came is shown, the piece of a line too; the status says it is not all.
    QTest::newRow("reset before the end line") << text + "li" << true << 3
                                               << "Transfer cut off after 16 bytes: the server reset the connection";
}

void TestIncomplete::text()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, reset);
    QFETCH(int, lines);
    QFETCH(QString, status);
    TestServices s;
    CGopherTextDoc doc(s);
    run(doc, reply, reset);
    QCOMPARE(doc.lineCount(), lines);
    QCOMPARE(doc.line(1), QByteArray("line2"));
    QCOMPARE(s.statusFor(&doc).last(), status);
}

QTEST_GUILESS_MAIN(TestIncomplete)
#include "tst_incomplete.moc"
