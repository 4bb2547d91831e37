// The value forms of the settings file as every reader and writer uses them.
#include <QtTest>

#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "platform/profile.h"
#include "tests/support/testservices.h"

class TestSettingsAccess : public QObject {
    Q_OBJECT
private slots:
    void ports_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("70") << 70 << QByteArray("70");
        QTest::newRow("32767") << 32767 << QByteArray("32767");
        QTest::newRow("40000 stored negative") << 40000 << QByteArray("-25536");
        QTest::newRow("65535") << 65535 << QByteArray("-1");
    }
    void ports()
    {
        QFETCH(int, port);
        QFETCH(QByteArray, stored);
        TestServices s;
        SettingsAccess a(s.settings());
        a.writePort("Bookmarks: Main", "Port0", quint16(port));
        QCOMPARE(s.settings().readString("Bookmarks: Main", "Port0"), stored);
        QCOMPARE(a.readPort("Bookmarks: Main", "Port0"), quint16(port));
    }
    void valueKinds()
    {
        TestServices s;
        SettingsAccess a(s.settings());
        a.writeInt(Sect::DirFont, Key::Height, -12);
        QCOMPARE(a.readInt(Sect::DirFont, Key::Height, 0), -12);
        a.writeFlag(Sect::Options, Key::AutoFileName, true);
        QCOMPARE(s.settings().readString(Sect::Options, Key::AutoFileName), QByteArray("1"));
        QVERIFY(a.readFlag(Sect::Options, Key::AutoFileName, false));
        QVERIFY(a.readFlag(Sect::Options, Key::AutoStripDots, Default::AutoStripDots));   // missing: default
        a.writeNumber(Sect::PrinterSetup, Key::LeftMargin, 1.0);
        QCOMPARE(s.settings().readString(Sect::PrinterSetup, Key::LeftMargin), QByteArray("1.000000"));
        s.settings().writeString(Sect::PrinterSetup, Key::RightMargin, QByteArray(" 0.75in"));
        QCOMPARE(a.readNumber(Sect::PrinterSetup, Key::RightMargin), 0.75);
        QCOMPARE(a.readNumber(Sect::PrinterSetup, Key::TopMargin), 1.0);   // default text "1.0"
        s.settings().writeString(Sect::PrinterSetup, Key::BottomMargin, QByteArray("wide"));
        QCOMPARE(a.readNumber(Sect::PrinterSetup, Key::BottomMargin), 0.0);
        // Empty is not missing: an empty telnet program reads as empty.
        s.settings().writeString(Sect::Telnet, Key::CurrentTelnet, QByteArray(""));
        QCOMPARE(a.readText(Sect::Telnet, Key::CurrentTelnet, Default::Telnet), QByteArray());
        QCOMPARE(keyName(Key::HomeServer, 2), QByteArray("Home Server 2"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsAccess)
#include "tst_settingsaccess.moc"
