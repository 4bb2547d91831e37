// The attribute fetch against a real Gopher+ server.
#include <QtTest>

#include "gopherplus/model/extinfodoc.h"
#include "tests/peers/peers.h"
#include "tests/support/testservices.h"

class TestExtInfoPeers : public QObject {
    Q_OBJECT
private slots:
    void pygopherdAttributes();
};

void TestExtInfoPeers::pygopherdAttributes()
{
    const Peers peers = Peers::load();
    if (!peers.ok)
        QSKIP(qPrintable(peers.error));
    TestServices s;
    QList<CBookmark> opened;
    s.opener = [&opened](CBookmark &item, int, int, const UploadRecord &) -> CTarnwickDoc * {
        opened.append(item);
        return nullptr;
    };
    CBookmark item('0', "Plain text", "/plain.txt\t+", "127.0.0.1", peers.pygopherd);
    item.setGopherPlus(true);
    CExtInfoDoc doc(s);
    QVERIFY(doc.OpenItem(item));
    QTRY_COMPARE_WITH_TIMEOUT(s.openCalls.size(), 1, 10000);
    QVERIFY(s.prompts.isEmpty());
    QCOMPARE(s.openCalls.first().selector, QByteArray("/plain.txt\t+\r\n"));

    // The abstract file's lines, each shown without its leading space.
    QByteArray abstract = "Abstract:\r\n";
    for (const QByteArray &line : peerContentFile(peers, "plain.txt.abstract").split('\n'))
        if (!line.isEmpty())
            abstract += line + "\r\n";
    const QByteArray text = opened.first().attributeText();
    QVERIFY2(text.contains(abstract), text.constData());
    QVERIFY(text.startsWith("Extended information:\r\n"));
    QVERIFY(text.contains("Administrative info:\r\nAdmin: "));
    QCOMPARE(opened.first().viewLines().size(), 1);
    QVERIFY(opened.first().viewLines().first().startsWith("text/plain"));
    QVERIFY(text.contains("Extended view info:\r\n" + opened.first().viewLines().first() + "\r\n"));
    QCOMPARE(s.closedDocuments, QList<CDocument *>{&doc});
}

QTEST_GUILESS_MAIN(TestExtInfoPeers)
#include "tst_extinfo_peers.moc"
