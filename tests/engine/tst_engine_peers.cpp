// The engine against real servers nobody here wrote: menus, text and
// binary files arrive exactly as a plain blocking fetch gets them.
#include <QtTest>

#include "core/tarnwickdoc.h"
#include "core/transactionengine.h"
#include "tests/peers/peers.h"
#include "tests/support/testservices.h"

namespace {
class CollectingDoc : public CTarnwickDoc {
public:
    CollectingDoc(Services &s, const CBookmark &item) : CTarnwickDoc(s) { m_item = item; }
    bool start() { return OpenItem(m_item) && transactionId() != 0; }
    bool receive(QByteArrayView chunk) override { bytes.append(chunk); return false; }
    void finish() override { ++finished; CTarnwickDoc::finish(); }
    void connectionFailure() override { ++failures; }
    QByteArray bytes;
    int finished = 0, failures = 0;
};
}

class TestEnginePeers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_peers = Peers::load();
        if (!m_peers.ok)
            QSKIP(qPrintable(m_peers.error));
    }
    void fetchesExactly_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QByteArray>("selector");
        QTest::addColumn<QString>("contentFile");   // "" when the server shapes the reply
        for (const char *server : {"pygopherd", "gophernicus"}) {
            QTest::addRow("%s: root menu", server) << QString::fromLatin1(server) << QByteArray("") << QString();
            QTest::addRow("%s: text file", server) << QString::fromLatin1(server) << QByteArray("/plain.txt") << QString();
            QTest::addRow("%s: binary file", server)
                << QString::fromLatin1(server) << QByteArray("/bytes.bin") << QStringLiteral("bytes.bin");
            QTest::addRow("%s: sub-directory", server) << QString::fromLatin1(server) << QByteArray("/subdir") << QString();
        }
    }
    void fetchesExactly()
    {
        QFETCH(QString, server);
        QFETCH(QByteArray, selector);
        QFETCH(QString, contentFile);
        const quint16 port = server == QLatin1String("pygopherd") ? m_peers.pygopherd : m_peers.gophernicus;
        TestServices s;
        // By name, so the lookup and the cache take part too.
        CollectingDoc doc(s, CBookmark('1', "peer", selector, "localhost", port));
        QVERIFY(doc.start());
        QTRY_COMPARE_WITH_TIMEOUT(doc.finished, 1, 10000);
        QCOMPARE(doc.failures, 0);
        const QByteArray reference = contentFile.isEmpty() ? peerBlockingFetch(port, selector + "\r\n")
                                                           : peerContentFile(m_peers, contentFile);
        QVERIFY(!reference.isEmpty());
        QCOMPARE(doc.bytes.size(), reference.size());
        QVERIFY(doc.bytes == reference);
    }

private:
    Peers m_peers;
};

QTEST_GUILESS_MAIN(TestEnginePeers)
#include "tst_engine_peers.moc"
