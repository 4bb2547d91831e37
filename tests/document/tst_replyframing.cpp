// Reply framing on its own: which bytes are content and when a reply is
// whole, for every header form, however TCP cut the reply.
#include <QtTest>

#include "core/replyframing.h"

namespace {
struct Fed {
    QByteArray content;
    bool endedEarly = false;   // whole before the last byte was given
    bool ended = false;
};

// Gives the reply in chunks of the given sizes (the last size repeats).
Fed feed(ReplyFraming &framing, const QByteArray &reply, const QList<int> &sizes, bool close)
{
    Fed fed;
    qsizetype pos = 0;
    for (int i = 0; pos < reply.size(); ++i) {
        const QByteArray chunk = reply.mid(pos, sizes.value(i, sizes.last()));
        pos += chunk.size();
        fed.content += framing.take(chunk).toByteArray();
        if (framing.ended() && pos < reply.size())
            fed.endedEarly = true;
    }
    if (close)
        fed.content += framing.close().toByteArray();
    fed.ended = framing.ended();
    return fed;
}
}

class TestReplyFraming : public QObject {
    Q_OBJECT
private slots:
    void framing_data();
    void framing();
    void endLineCanWaitForTheClose_data();
    void endLineCanWaitForTheClose();
    void cutShortAndProgress();
};

void TestReplyFraming::framing_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<int>>("chunks");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ended");   // whole without the close

    const QByteArray body = "one\r\n.\r\ntwo";
    const QList<int> whole{1000};
    const QList<int> bytes{1};
    QTest::newRow("no header") << body << whole << int(ReplyMode::Plain) << false << body << false;
    QTest::newRow("no header, byte by byte") << body << bytes << int(ReplyMode::Plain) << false << body << false;
    QTest::newRow("+-1 ends at its end line") << QByteArray("+-1\r\none\r\n.\r\n") << bytes << int(ReplyMode::DotTerminated)
                                              << false << QByteArray("one\r\n.\r\n") << true;
    QTest::newRow("+-1, nothing but the end line") << QByteArray("+-1\r\n.\r\n") << whole
                                                   << int(ReplyMode::DotTerminated) << false << QByteArray(".\r\n")
                                                   << true;
    QTest::newRow("+-2 runs to the close") << "+-2\r\n" + body + "\r\n.\r\n" << QList<int>{3, 4}
                                           << int(ReplyMode::UntilClose) << false << body + "\r\n.\r\n" << false;
    QTest::newRow("+N holds a period line as content") << "+11\r\n" + body << QList<int>{2, 3}
                                                      << int(ReplyMode::LengthHeader) << false << body << true;
    QTest::newRow("+N drops bytes past its length") << "+3\r\n" + body << whole << int(ReplyMode::LengthHeader)
                                                    << false << QByteArray("one") << true;
    QTest::newRow("+N without a line end at its end") << QByteArray("+3\nabc") << bytes
                                                      << int(ReplyMode::LengthHeader) << false << QByteArray("abc")
                                                      << true;
    QTest::newRow("+0 ends at the close") << QByteArray("+0\r\nabc") << whole << int(ReplyMode::LengthHeader) << false
                                          << QByteArray("abc") << false;
    QTest::newRow("+N too large for the size field") << QByteArray("+99999999999\r\nabc") << whole
                                                     << int(ReplyMode::Plain) << false << QByteArray("abc") << false;
    QTest::newRow("letter in the length: content") << QByteArray("+1x\r\nabc") << whole << int(ReplyMode::Plain)
                                                   << false << QByteArray("+1x\r\nabc") << false;
    QTest::newRow("header start never ended: content at close") << QByteArray("+12") << whole
                                                                << int(ReplyMode::Plain) << false
                                                                << QByteArray("+12") << false;
    const QByteArray longDigits = "+" + QByteArray(40, '6') + "\nT\n";
    QTest::newRow("header line too long to wait for: content, whole") << longDigits << whole << int(ReplyMode::Plain)
                                                                       << false << longDigits << false;
    QTest::newRow("header line too long to wait for: content, in pieces")
        << longDigits << QList<int>{3} << int(ReplyMode::Plain) << false << longDigits << false;
    QTest::newRow("long plus run is content at once") << QByteArray(40, '+') << whole << int(ReplyMode::Plain)
                                                      << false << QByteArray(40, '+') << false;
    QTest::newRow("CR of the header alone in its chunk") << QByteArray("+-1\r\n\r\nx\r\n.\r\n") << QList<int>{4, 1, 100}
                                                         << int(ReplyMode::DotTerminated) << false
                                                         << QByteArray("\r\nx\r\n.\r\n") << true;
    QTest::newRow("--1 error ends at its end line") << QByteArray("--1\r\n1 gone\r\n.\r\n") << bytes
                                                    << int(ReplyMode::Plain) << true << QByteArray("1 gone\r\n.\r\n")
                                                    << true;
    QTest::newRow("--2 error runs to the close") << QByteArray("--2\r\n1 gone\r\n.\r\n") << whole
                                                 << int(ReplyMode::Plain) << true << QByteArray("1 gone\r\n.\r\n")
                                                 << false;
}

void TestReplyFraming::framing()
{
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, chunks);
    QFETCH(int, mode);
    QFETCH(bool, error);
    QFETCH(QByteArray, content);
    QFETCH(bool, ended);
    ReplyFraming framing;
    framing.reset();
    const Fed fed = feed(framing, reply, chunks, true);
    QCOMPARE(fed.content, content);
    QCOMPARE(framing.mode(), mode);
    QCOMPARE(framing.serverError(), error);
    QCOMPARE(fed.ended, ended);
    QCOMPARE(framing.received(), quint64(content.size()));
    // A reply ends at its last byte, never before it.
    QVERIFY(!fed.endedEarly || mode == ReplyMode::LengthHeader);
}

void TestReplyFraming::endLineCanWaitForTheClose_data()
{
    QTest::addColumn<bool>("endLineEnds");
    QTest::newRow("end line ends the reply") << true;
    QTest::newRow("the close ends the reply") << false;
}

void TestReplyFraming::endLineCanWaitForTheClose()
{
    QFETCH(bool, endLineEnds);
    ReplyFraming framing;
    framing.setEndLineEndsReply(endLineEnds);
    framing.reset();
    // The chunk falls just after a period line in the middle of the text.
    const Fed fed = feed(framing, "+-1\r\na\r\n.\r\nb\r\n.\r\n", {11, 100}, false);
    QCOMPARE(fed.endedEarly, endLineEnds);
    QCOMPARE(fed.ended, endLineEnds);
}

void TestReplyFraming::cutShortAndProgress()
{
    ReplyFraming framing;
    framing.reset();
    framing.take("+1234\r\n");
    framing.take(QByteArray(617, 'x'));
    QCOMPARE(framing.progressText(), QStringLiteral("50.0%"));
    framing.close();
    QVERIFY(framing.cutShort());

    // A size known beforehand that proves wrong gives no progress.
    framing.reset(10);
    QCOMPARE(framing.mode(), int(ReplyMode::ExpectedSize));
    framing.take("abcde");
    QCOMPARE(framing.progressText(), QStringLiteral("50.0%"));
    framing.take(QByteArray(100, 'y'));
    QCOMPARE(framing.expectedSize(), quint64(0));
    QVERIFY(framing.progressText().isEmpty());
    framing.close();
    QVERIFY(!framing.cutShort());
    framing.noteReset();
    QVERIFY(framing.cutShort());
}

QTEST_APPLESS_MAIN(TestReplyFraming)
#include "tst_replyframing.moc"
