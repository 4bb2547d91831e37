// Which replies to a plain request are a TLS server's answer, fed in the
// chunks a socket might hand over; every other reply must come through
// byte for byte.
#include <QtTest>

#include "platform/tlsanswer.h"

using Verdict = TlsAnswerCheck::Verdict;
Q_DECLARE_METATYPE(TlsAnswerCheck::Verdict)

class TestTlsAnswer : public QObject {
    Q_OBJECT
private slots:
    void verdicts_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("closed");   // false: the reply has not ended yet
        QTest::addColumn<Verdict>("verdict");

        // What gnutls-serv sends to "abc\r\n" and to longer requests, then closes.
        const QByteArray alert = QByteArray::fromHex("1503030002020a");
        const QByteArray handshake = QByteArray::fromHex("1603010004") + "abcd";
        QTest::newRow("an alert, then the close") << alert << true << Verdict::Tls;
        QTest::newRow("an alert, the close not yet seen") << alert << false << Verdict::Undecided;
        QTest::newRow("a handshake record and an alert") << handshake + alert << true << Verdict::Tls;
        QTest::newRow("a menu") << QByteArray("1Home\t/\tlocalhost\t70\r\n.\r\n") << false << Verdict::Plain;
        QTest::newRow("an empty reply") << QByteArray() << true << Verdict::Plain;
        // Binary files may start with the same bytes; what follows shows they are no record.
        QTest::newRow("an alert's bytes, then more") << alert + "GIF89a" << true << Verdict::Plain;
        QTest::newRow("an alert cut short") << alert.left(6) << true << Verdict::Plain;
        QTest::newRow("a record header cut short") << alert.left(3) << true << Verdict::Plain;
        QTest::newRow("version byte past TLS 1.3") << QByteArray::fromHex("1603050002aaaa") << true << Verdict::Plain;
        QTest::newRow("not 3 as the version's first byte") << QByteArray::fromHex("1502030002020a") << true << Verdict::Plain;
        QTest::newRow("an alert three bytes long") << QByteArray::fromHex("150303000302") << false << Verdict::Plain;
        QTest::newRow("an alert level that is none") << QByteArray::fromHex("15030300020a0a") << true << Verdict::Plain;
        QTest::newRow("a record of length zero") << QByteArray::fromHex("1603030000") << true << Verdict::Plain;
        QTest::newRow("a record longer than TLS allows") << QByteArray::fromHex("1603034801") << false << Verdict::Plain;
        // Bounded: records without end are held no further than two of the largest.
        QByteArray flood;
        for (int i = 0; i < 3; ++i)
            flood += QByteArray::fromHex("1603034800") + QByteArray(0x4800, 'x');
        QTest::newRow("records without end") << flood << false << Verdict::Plain;
    }
    void verdicts()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, closed);
        QFETCH(Verdict, verdict);
        for (const int chunk : {1, 3, 4096}) {
            // As the stream does: fed while undecided, the rest left unread.
            TlsAnswerCheck check;
            qsizetype at = 0;
            for (; at < reply.size() && check.verdict() == Verdict::Undecided; at += chunk)
                check.feed(QByteArrayView(reply).sliced(at, qMin<qsizetype>(chunk, reply.size() - at)));
            at = qMin(at, reply.size());
            if (closed && at == reply.size())
                check.end();
            QCOMPARE(check.verdict(), verdict);
            // What is let through is what came, none of it lost.
            if (verdict == Verdict::Plain)
                QCOMPARE(check.held() + reply.mid(at), reply);
        }
    }
};

QTEST_GUILESS_MAIN(TestTlsAnswer)
#include "tst_tlsanswer.moc"
