// "tarnwick --dump URL --encoding NAME": titles and texts are printed as
// UTF-8 read from NAME, everything else (and everything without the option)
// as the server sent it.
#include <QtTest>

#include "tests/support/programrun.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::Script;

namespace {
using programrun::Run;

// Runs the program to its end and hands back its exit status and both output streams, which the
// tests below compare.
Run runTarnwick(const QStringList &arguments)
{
    return programrun::run(arguments, programrun::noConfig(QStringLiteral("encodings-test")));
}
}

class TestEncodingsDump : public QObject {
    Q_OBJECT
private slots:
    // The digit after the first slash of the path is the item type: 0 asks for a text, 1 for a
    // menu.
    void dumps_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("out");
        const QByteArray art = "\xC9\xCD\xBB\r\n\xC8\xCD\xBC\r\n.\r\n";
        // Each box character takes three bytes in UTF-8: C9 becomes U+2554, written E2 95 94. The
        // closing dot is dropped and CR LF becomes LF.
        QTest::newRow("text from cp437")
            << QByteArray("/0/art") << QStringList{QStringLiteral("--encoding"), QStringLiteral("CP437")} << art
            << QByteArray("\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n\xE2\x95\x9A\xE2\x95\x90\xE2\x95\x9D\n");
        QTest::newRow("text without the option keeps its bytes")
            << QByteArray("/0/art") << QStringList() << art << QByteArray("\xC9\xCD\xBB\n\xC8\xCD\xBC\n");
        // Also covers the form with an equals sign and a name in small letters. C9 starts a
        // two-byte character that never comes, so U+FFFD, written EF BF BD, stands in its place.
        QTest::newRow("text as utf-8 marks invalid bytes")
            << QByteArray("/0/art") << QStringList{QStringLiteral("--encoding=utf-8")}
            << QByteArray("ok\xC9\r\n.\r\n") << QByteArray("ok\xEF\xBF\xBD\n");
        // Byte 93 occurs twice: in the title it becomes a curly quote, in the selector it stays
        // 93. The output puts a tab after the item type and writes the host in small letters.
        QTest::newRow("menu titles only; selector and host stay bytes")
            << QByteArray("/1/") << QStringList{QStringLiteral("--encoding"), QStringLiteral("cp1252")}
            << QByteArray("0\x93Quoted\x94\t/\x93sel\tHost\t70\r\n.\r\n")
            << QByteArray("0\t\xE2\x80\x9CQuoted\xE2\x80\x9D\t/\x93sel\thost\t70\n");
        QTest::newRow("menu without the option keeps its bytes")
            << QByteArray("/1/") << QStringList() << QByteArray("0\x93Q\t/s\th\t70\r\n.\r\n")
            << QByteArray("0\t\x93Q\t/s\th\t70\n");
    }
    void dumps()
    {
        QFETCH(QByteArray, path);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, out);
        FixtureServer server;
        // Queued before the server starts, so the reply is ready whenever the program connects.
        server.enqueueScript(Script().expectLine().send(reply).close());
        QVERIFY(server.start());
        const Run run = runTarnwick(
            QStringList{QStringLiteral("--dump"),
                        QStringLiteral("gopher://127.0.0.1:%1%2").arg(server.port()).arg(QString::fromLatin1(path))}
            + options);
        // Checked before the output, so that a failed run shows its own error text and not just a
        // difference in bytes.
        QVERIFY2(run.status == 0, run.err.constData());
        QCOMPARE(run.out, out);
    }

    void mistakes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("err");
        // The message has to list the accepted names in full, so a new choice that is added to it
        // needs this row changed too.
        QTest::newRow("unknown name")
            << QStringList{QStringLiteral("--dump"), QStringLiteral("gopher://localhost/1/"), QStringLiteral("--encoding"),
                           QStringLiteral("klingon-7")}
            << QByteArray("--encoding takes one of Automatic, UTF-8, ISO-8859-1, windows-1252, IBM437");
        QTest::newRow("without a dump")
            << QStringList{QStringLiteral("--encoding"), QStringLiteral("CP437")} << QByteArray("--encoding is for --dump only");
    }
    void mistakes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, err);
        const Run run = runTarnwick(arguments);
        QCOMPARE(run.status, 2);
        // Only part of the error stream is compared, so other text around the message does no
        // harm.
        QVERIFY2(run.err.contains(err), run.err.constData());
        // A refused command line must leave standard output empty, or a script would take the
        // message for a dump.
        QVERIFY(run.out.isEmpty());
    }

    void helpNamesTheOption()
    {
        const Run run = runTarnwick({QStringLiteral("--help")});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.contains("--encoding NAME"));
    }
};

// No window is made here, so a core application is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestEncodingsDump)
#include "tst_encodings_dump.moc"
