// "tarnwick --dump URL" against the real servers: the program as a user
// runs it, without a window.
#include <QtTest>

#include "tests/peers/peers.h"
#include "tests/support/programrun.h"

namespace {
using programrun::Run;

Run dump(const QString &url)
{
    return programrun::dump(url, programrun::noConfig(QStringLiteral("dump-test")));
}
}

class TestDump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_peers = Peers::load();
        if (!m_peers.ok)
            QSKIP(qPrintable(m_peers.error));
    }
    void gopherPlusDirectory()
    {
        // pygopherd marks its items Gopher+: the menu comes through the
        // attribute fetch and then the "\t$" listing.
        const Run r = dump(QStringLiteral("gopher://127.0.0.1:%1/").arg(m_peers.pygopherd));
        QCOMPARE(r.status, 0);
        const QByteArray expected = "0\tPlain text\t/plain.txt\t127.0.0.1\t" + QByteArray::number(m_peers.pygopherd) + "\t+\n";
        QVERIFY2(r.out.contains(expected), r.out.constData());
        QVERIFY(r.out.contains("1\tSub-directory\t/subdir\t127.0.0.1\t"));
    }
    void plainDirectory()
    {
        const Run r = dump(QStringLiteral("gopher://127.0.0.1:%1/1/subdir").arg(m_peers.gophernicus));
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("\t/subdir/notes.txt\t127.0.0.1\t" + QByteArray::number(m_peers.gophernicus) + "\n"),
                 r.out.constData());
        for (const QByteArray &line : r.out.split('\n'))
            if (!line.isEmpty())
                QCOMPARE(line.count('\t'), 4);
    }
    void textDocument()
    {
        const Run r = dump(QStringLiteral("gopher://127.0.0.1:%1/0/subdir/notes.txt").arg(m_peers.gophernicus));
        QCOMPARE(r.status, 0);
        QVERIFY(!r.out.isEmpty());
        QVERIFY(!r.out.contains('\r'));
    }

    void failureGoesToStandardError()
    {
        const Run r = dump(QStringLiteral("gopher://127.0.0.1:1/"));
        QVERIFY(r.status != 0);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("[10061] Connection refused"), r.err.constData());
    }

private:
    Peers m_peers;
};

QTEST_GUILESS_MAIN(TestDump)
#include "tst_dump.moc"
