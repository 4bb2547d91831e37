// Menus of real servers: pygopherd's Gopher+ menu (attribute groups, "+-2"
// header, no end line) and gophernicus' plain menu with its end line.
#include <QtTest>

#include "directory/model/gopherdir.h"
#include "tests/peers/peers.h"
#include "tests/support/testservices.h"

class TestGopherDirPeers : public QObject {
    Q_OBJECT
private slots:
    void gopherPlusMenuFromPygopherd();
    void plainMenuFromGophernicus();
};

namespace {
QString doneText(int n) { return QStringLiteral("Received %1 menu items ... done").arg(n); }
}

void TestGopherDirPeers::gopherPlusMenuFromPygopherd()
{
    const Peers peers = Peers::load();
    if (!peers.ok)
        QSKIP(qPrintable(peers.error));
    TestServices s;
    CGopherDir doc(s);
    QVERIFY(doc.OpenItem(CBookmark('1', "Root", "\t$", "127.0.0.1", peers.pygopherd)));
    QTRY_VERIFY_WITH_TIMEOUT(s.statusFor(&doc).contains(doneText(9)), 10000);
    QCOMPARE(doc.itemCount(), 9);
    const CBookmark &plain = *doc.itemAt(1);
    QCOMPARE(plain.title(), QByteArray("Plain text"));
    QVERIFY(plain.isGopherPlus());
    QCOMPARE(plain.viewLines(), QList<QByteArray>{"text/plain: <0k>"});
    QVERIFY(plain.attributeText().contains("Abstract:\r\nA short abstract of the plain text.\r\nIt has two lines.\r\n"));
    // The last group has no "+INFO" after it and the menu no end line: it
    // is added when the server closes.
    const CBookmark &form = *doc.itemAt(8);
    QCOMPARE(form.title(), QByteArray("Form to fill in"));
    QCOMPARE(form.askLines().size(), 3);
    QVERIFY(s.prompts.isEmpty());
}

void TestGopherDirPeers::plainMenuFromGophernicus()
{
    const Peers peers = Peers::load();
    if (!peers.ok)
        QSKIP(qPrintable(peers.error));
    TestServices s;
    CGopherDir doc(s);
    QVERIFY(doc.OpenItem(CBookmark('1', "Root", "", "127.0.0.1", peers.gophernicus)));
    QTRY_VERIFY_WITH_TIMEOUT(s.statusFor(&doc).contains(doneText(9)), 10000);
    QVERIFY(doc.isMenuComplete());
    QCOMPARE(doc.itemAt(1)->title(), QByteArray("Plain text"));
    QCOMPARE(doc.itemAt(1)->port(), peers.gophernicus);
    QCOMPARE(doc.itemAt(6)->request(), QByteArray("/form.txt\r\n"));
    QVERIFY(doc.itemAt(1)->attributeText().isEmpty());
}

QTEST_GUILESS_MAIN(TestGopherDirPeers)
#include "tst_gopherdir_peers.moc"
