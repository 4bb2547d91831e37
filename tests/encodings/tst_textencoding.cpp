// The encodings as converters: what bytes read as, how columns map back to
// bytes, which names they answer to, and the per-server choice in the
// settings file.
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include "core/serverencodings.h"
#include "core/settingkeys.h"
#include "core/textencoding.h"
#include "platform/profile.h"

Q_DECLARE_METATYPE(TextEncoding)

namespace {
// For names that must be known: the value is taken without a check. Tests where a name may be
// missing keep the result of fromName and look at it first.
TextEncoding named(const char *name) { return TextEncoding::fromName(QString::fromLatin1(name)).value(); }
}

class TestTextEncoding : public QObject {
    Q_OBJECT
private slots:
    void decodes_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        const QString box = QStringLiteral("\u2554\u2550\u2557\u2591\u2588");
        QTest::newRow("cp437 box drawing") << "CP437" << QByteArray("\xC9\xCD\xBB\xB0\xDB") << box;
        QTest::newRow("cp437 keeps tab and controls, DEL is the house")
            << "CP437" << QByteArray("a\tb\x1b\x7f") << QStringLiteral("a\tb\x1b\u2302");
        // The first and last bytes of the upper half, 80 and FF, would show a table that is
        // shifted by one.
        QTest::newRow("cp437 upper half ends") << "CP437" << QByteArray("\x80\xFF") << QStringLiteral("\u00C7\u00A0");
        QTest::newRow("windows-1252 quotes and euro")
            << "windows-1252" << QByteArray("\x93hi\x94 \x80") << QStringLiteral("\u201Chi\u201D \u20AC");
        // Each unassigned byte gives exactly one U+FFFD, so the text keeps one column for each
        // byte.
        QTest::newRow("windows-1252 unassigned bytes")
            << "cp1252" << QByteArray("\x81\x8D\x8F\x90\x9D") << QString(5, QChar(0xFFFD));
        QTest::newRow("windows-1252 upper half is latin-1") << "cp1252" << QByteArray("\xE9") << QStringLiteral("\u00E9");
        // Unlike windows-1252, where byte 80 is the euro sign, Latin-1 turns it into the control
        // character U+0080.
        QTest::newRow("latin-1 takes every byte") << "latin1" << QByteArray("\xC9\xCD\x80") << QStringLiteral("\u00C9\u00CD\u0080");
        QTest::newRow("utf-8 valid") << "UTF-8" << QByteArray("\xE2\x94\x80x") << QStringLiteral("\u2500x");
        // CD is no continuation byte, so C9 is marked alone and CD, cut off by the end, gets a
        // mark of its own.
        QTest::newRow("utf-8 invalid bytes are marked")
            << "UTF-8" << QByteArray("a\xC9\xCD") << QStringLiteral("a\uFFFD\uFFFD");
        // E2 94 begins a three-byte character. Its two bytes get two marks, not one for the whole
        // sequence, and the column mapping below counts on that.
        QTest::newRow("utf-8 cut sequence at the end")
            << "UTF-8" << QByteArray("a\xE2\x94") << QStringLiteral("a\uFFFD\uFFFD");
        // Automatic decides for the bytes as a whole: valid UTF-8 is read as such, anything else
        // as Latin-1 throughout.
        QTest::newRow("automatic valid utf-8") << "Automatic" << QByteArray("\xE2\x94\x80") << QStringLiteral("\u2500");
        QTest::newRow("automatic otherwise latin-1") << "auto" << QByteArray("\xC9\xCD") << QStringLiteral("\u00C9\u00CD");
        QTest::newRow("empty") << "CP437" << QByteArray() << QString();
    }
    void decodes()
    {
        QFETCH(QString, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const auto chosen = TextEncoding::fromName(encoding);
        QVERIFY(chosen);
        QCOMPARE(chosen->decode(bytes), shown);
    }

    void cp437MatchesQtWhereQtHasIt()
    {
        // Our table of the upper half against the system's converter, where
        // there is one: a typo in 128 numbers shows here.
        QStringDecoder system("IBM437");
        if (!system.isValid())
            QSKIP("this Qt has no CP437 converter");
        QByteArray high;
        // The counter is an int because an eight-bit one could never pass FF, and the loop would
        // not end.
        for (int b = 0x80; b <= 0xFF; ++b)
            high.append(char(b));
        // One character comes out for each byte, so a byte's place in the string is its value less
        // 80 hex: E6 is found at 102.
        QString expected = system.decode(high);
        // The one place the two tables differ on purpose: 0xE6 is the micro
        // sign in the PC's own table, where the converter has Greek mu.
        expected[0xE6 - 0x80] = QChar(0x00B5);
        QCOMPARE(named("CP437").decode(high), expected);
    }

    void hostileBytesStayBounded_data()
    {
        QTest::addColumn<QString>("encoding");
        for (const TextEncoding &e : TextEncoding::choices()) {
            // A choice that is not available gets no row, so the test below can take the encoding
            // by name without a check.
            if (e.isAvailable())
                QTest::newRow(qPrintable(e.name())) << e.name();
        }
    }
    void hostileBytesStayBounded()
    {
        // Every byte value, long runs of lead bytes and escape bytes: each
        // converter ends, yields at most two characters a byte, and its
        // column arithmetic never leaves the line.
        QFETCH(QString, encoding);
        const TextEncoding e = TextEncoding::fromName(encoding).value();
        QByteArray bytes;
        for (int round = 0; round < 64; ++round)
            for (int b = 0; b < 256; ++b)
                bytes.append(char((b * 37 + round) & 0xFF));
        bytes += QByteArray(4096, '\xE3') + QByteArray(4096, '\x1B') + QByteArray(4096, '\x8E');
        const QString shown = e.decode(bytes);
        // The input is 64 times 256 bytes plus three runs of 4096, 28672 in all, so at most 57344
        // characters may come out.
        QVERIFY(shown.size() <= 2 * bytes.size());
        // Start, second column, middle, end and ten past the end of the full text. The line they
        // are tried on is cut to 2048 bytes, so the later ones can lie far beyond it and must
        // still give an offset within the line.
        for (qsizetype column : {qsizetype(0), qsizetype(1), shown.size() / 2, shown.size(), shown.size() + 10}) {
            const qsizetype at = e.bytesOfColumns(bytes.first(qMin<qsizetype>(bytes.size(), 2048)), column);
            QVERIFY(at >= 0 && at <= 2048);
        }
    }

    // Expected is the number of bytes that the first so many columns take up, a column being one
    // UTF-16 unit of the decoded text.
    void columnsMapToBytes_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("expected");
        QTest::newRow("cp437 one byte a column") << "CP437" << QByteArray("\xC9\xCD\xBB") << 2 << 2;
        QTest::newRow("utf-8 three-byte characters") << "UTF-8" << QByteArray("\xE2\x94\x80\xE2\x94\x80") << 1 << 3;
        // The literal is split because A is a hex digit and would otherwise be read as part of the
        // escape.
        QTest::newRow("utf-8 invalid byte then letter") << "UTF-8" << QByteArray("\xE2" "A") << 1 << 1;
        QTest::newRow("utf-8 invalid byte, two columns") << "UTF-8" << QByteArray("\xE2" "AB") << 2 << 2;
        QTest::newRow("automatic valid is utf-8") << "Automatic" << QByteArray("\xC3\xA9x") << 1 << 2;
        // The line is not valid UTF-8, so all of it is Latin-1 and one column is one byte,
        // whatever the bytes look like.
        QTest::newRow("automatic invalid is a byte a column") << "Automatic" << QByteArray("\xE9x\xC3") << 1 << 1;
        // A column past the end gives the length of the line: nine columns of two bytes are two.
        QTest::newRow("past the end") << "CP437" << QByteArray("ab") << 9 << 2;
        QTest::newRow("utf-8 cut sequence, a column a byte") << "UTF-8" << QByteArray("\xE2\x94" "A") << 2 << 2;
        // This character is a surrogate pair in a QString, so two columns cover its four bytes and
        // the letter after it is the third column.
        QTest::newRow("utf-8 beyond the bmp is two columns") << "UTF-8" << QByteArray("\xF0\x9F\x98\x80" "a") << 2 << 4;
        QTest::newRow("shift_jis two-byte character") << "Shift_JIS" << QByteArray("\x82\xA0" "a") << 1 << 2;
    }
    void columnsMapToBytes()
    {
        QFETCH(QString, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(int, columns);
        QFETCH(int, expected);
        const auto e = TextEncoding::fromName(encoding);
        // Shift_JIS exists only where Qt was built with a converter for it, and without one
        // fromName has nothing to give.
        if (!e)
            QSKIP("this Qt has no such converter");
        QCOMPARE(e->bytesOfColumns(bytes, columns), qsizetype(expected));
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("canonical");   // empty: no choice
        QTest::newRow("cp437") << "cp437" << "IBM437";
        QTest::newRow("ibm437 any case") << "ibm437" << "IBM437";
        QTest::newRow("latin1") << "LATIN1" << "ISO-8859-1";
        QTest::newRow("cp1252") << "CP1252" << "windows-1252";
        QTest::newRow("utf8") << "utf8" << "UTF-8";
        QTest::newRow("automatic") << "Automatic" << "Automatic";
        // The hyphenated spelling is not the name reported back: the result carries the canonical
        // IBM850.
        QTest::newRow("qt's alias of a choice") << "IBM-850" << "IBM850";
        QTest::newRow("unknown") << "klingon-7" << "";
        // That Qt can decode a name is not enough. It must also be one of the choices offered.
        QTest::newRow("known to qt but no choice") << "UTF-16" << "";
        QTest::newRow("empty") << "" << "";
        // Dropping the accented letter would leave cp437, which is known, so the name has to be
        // refused as a whole.
        QTest::newRow("not latin-1") << QStringLiteral("cp\u00E9437") << "";
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, canonical);
        const auto e = TextEncoding::fromName(name);
        if (canonical.isEmpty()) {
            QVERIFY(!e);
            // Leaves early because there is no encoding whose name could be compared.
            return;
        }
        if (!e && canonical == QLatin1String("IBM850") && !QStringDecoder("IBM850").isValid())
            QSKIP("this Qt has no CP850 converter");
        QVERIFY(e);
        QCOMPARE(e->name(), canonical);
        // What is stored reads back as the same choice.
        QCOMPARE(TextEncoding::fromName(e->name()), e);
    }

    void rememberedPerServer()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tarnwick.ini"));
        {
            // This profile is flushed and gone before the second one opens the same path, so the
            // checks below read what reached the disk.
            PrivateProfile profile(path);
            ServerEncodings servers(profile);
            // Stored with capitals and looked up in small letters below: the case of a host does
            // not matter. The port does, as the next entry shows.
            servers.remember("Art.Example", 70, named("CP437"));
            servers.remember("art.example", 7070, named("UTF-8"));
            // A host from a menu may hold what would break the file's lines.
            servers.remember("evil\r\n[Options]\r\nx=", 70, named("cp1252"));
            QVERIFY(profile.flush());
        }
        PrivateProfile profile(path);
        ServerEncodings servers(profile);
        QCOMPARE(servers.forServer("art.example", 70), named("CP437"));
        QCOMPARE(servers.forServer("art.example", 7070), named("UTF-8"));
        QCOMPARE(servers.forServer("evil\r\n[Options]\r\nx=", 70), named("cp1252"));
        QCOMPARE(servers.forServer("other.example", 70).kind(), TextEncoding::Automatic);
        // Written raw, the host's line breaks would have opened an Options section with an entry
        // x. Getting the default back shows that they did not.
        QCOMPARE(profile.readString(Sect::Options, "x", "unset"), QByteArray("unset"));
        // Automatic is the default, so choosing it forgets the server.
        servers.remember("art.example", 70, TextEncoding());
        // The entry is looked up in the profile itself, since forServer would answer Automatic
        // whether it was removed or stored under that name.
        QVERIFY(profile.readString(Sect::Encodings, ServerEncodings::key("art.example", 70)).isEmpty());
        // A stored name nobody knows reads as Automatic.
        profile.writeString(Sect::Encodings, ServerEncodings::key("odd.example", 70), QByteArray("klingon-7"));
        QCOMPARE(servers.forServer("odd.example", 70).kind(), TextEncoding::Automatic);
    }
};

// Converters and the settings file need no window system, so this runs with a core application
// only.
QTEST_GUILESS_MAIN(TestTextEncoding)
#include "tst_textencoding.moc"
