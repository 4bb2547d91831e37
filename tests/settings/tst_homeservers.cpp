// Which home server opens, and the item that opens it.
#include <QTest>

#include "core/bookmark.h"
#include "core/services.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "settings/model/homeservers.h"
#include "tests/support/testservices.h"

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

void seedTwoServers(SettingsAccess &settings, int count)
{
    settings.writeInt(Sect::HomeGopher, Key::HomeCount, count);
    settings.writeText(Sect::HomeGopher, keyName(Key::HomeServer, 1), QByteArray("one.example"));
    settings.writeText(Sect::HomeGopher, keyName(Key::HomeSelector, 1), QByteArray("/first"));
    settings.writeInt(Sect::HomeGopher, keyName(Key::PlusServer, 1), 1);
    // No port for server 1: it defaults to 70.
    settings.writeText(Sect::HomeGopher, keyName(Key::HomeServer, 2), QByteArray("Two.Example"));
    settings.writePort(Sect::HomeGopher, keyName(Key::HomePort, 2), 40000);
    // Server 1 has no TLS key, as in files written before there was one.
    settings.writeFlag(Sect::HomeGopher, keyName(Key::TlsServer, 2), true);
}

} // namespace

class TestHomeServers : public QObject {
    Q_OBJECT
private slots:
    void chooseIndex_data();
    void chooseIndex();
    void goHome_data();
    void goHome();
    void homeItemTitle();
};

void TestHomeServers::chooseIndex_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("index");
    // Sum = s + min + h + day + (month - 1) + (year - 1900).
    QTest::newRow("one server, odd sum") << 1 << utc(2000, 1, 1, 0, 0, 0) << 1;      // 101
    QTest::newRow("one server, even sum") << 1 << utc(2000, 1, 1, 0, 0, 1) << 1;     // 102
    QTest::newRow("two, 2000-01-01 00:00:00") << 2 << utc(2000, 1, 1, 0, 0, 0) << 2;  // 101 % 2 = 1
    QTest::newRow("two, 2000-01-01 00:00:01") << 2 << utc(2000, 1, 1, 0, 0, 1) << 1;  // 102 % 2 = 0
    QTest::newRow("two, 2024-03-15 10:20:30") << 2 << utc(2024, 3, 15, 10, 20, 30) << 2;  // 201
    QTest::newRow("two, 1999-12-31 23:59:59") << 2 << utc(1999, 12, 31, 23, 59, 59) << 1;  // 282
    QTest::newRow("three, 2024-03-15 10:20:31") << 3 << utc(2024, 3, 15, 10, 20, 31) << 2;  // 202 % 3 = 1
    QTest::newRow("none configured") << 0 << utc(2000, 1, 1, 0, 0, 0) << 0;
}

void TestHomeServers::chooseIndex()
{
    QFETCH(int, count);
    QFETCH(QDateTime, now);
    QFETCH(int, index);
    QCOMPARE(HomeServers::chooseIndex(count, now), index);
}

void TestHomeServers::goHome_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("index");      // 0: nothing opened
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<bool>("gopherPlus");
    // Rows with server 2 open it over TLS.

    QTest::newRow("count 2, clock picks 2") << 2 << utc(2000, 1, 1, 0, 0, 0) << 2
                                            << QByteArray("<URL=gophers://two.example:40000/>") << QByteArray("\r\n")
                                            << false;
    QTest::newRow("count 2, clock picks 1") << 2 << utc(2000, 1, 1, 0, 0, 1) << 1
                                            << QByteArray("<URL=gopher://one.example/1/first>")
                                            << QByteArray("/first\r\n") << true;
    // 01:00 at +01:00 is midnight UTC (index 2); read as local hours it would give 1.
    QTest::newRow("clock in another zone")
        << 2 << QDateTime(QDate(2000, 1, 1), QTime(1, 0, 0), Qt::OffsetFromUTC, 3600) << 2
        << QByteArray("<URL=gophers://two.example:40000/>") << QByteArray("\r\n") << false;
    QTest::newRow("count 1 whatever the clock") << 1 << utc(2000, 1, 1, 0, 0, 0) << 1
                                                << QByteArray("<URL=gopher://one.example/1/first>")
                                                << QByteArray("/first\r\n") << true;
    QTest::newRow("count 0 opens nothing") << 0 << utc(2000, 1, 1, 0, 0, 0) << 0 << QByteArray() << QByteArray()
                                           << false;
}

void TestHomeServers::goHome()
{
    QFETCH(int, count);
    QFETCH(QDateTime, now);
    QFETCH(int, index);
    QFETCH(QByteArray, url);
    QFETCH(QByteArray, selector);
    QFETCH(bool, gopherPlus);

    TestServices services;
    SettingsAccess settings(services.settings());
    seedTwoServers(settings, count);
    services.manualClock.setCurrentTime(now);
    CBookmark opened;
    services.opener = [&opened](CBookmark &item, int, int, const UploadRecord &) {
        opened = item;
        return nullptr;
    };

    QCOMPARE(HomeServers::goHome(services), nullptr);
    if (index == 0) {
        QVERIFY(services.openCalls.isEmpty());
        return;
    }
    QCOMPARE(services.openCalls.size(), 1);
    const auto &call = services.openCalls.first();
    QCOMPARE(call.url, url);
    QCOMPARE(call.selector, selector);
    QCOMPARE(call.kind, int(OpenKind::HomeServer));
    QCOMPARE(call.homeIndex, index);
    QCOMPARE(opened.type(), '1');
    QCOMPARE(opened.isGopherPlus(), gopherPlus);
    QCOMPARE(opened.isTls(), index == 2);
}

void TestHomeServers::homeItemTitle()
{
    TestServices services;
    SettingsAccess settings(services.settings());
    seedTwoServers(settings, 2);
    // Without a menu title the window is named after the server.
    QCOMPARE(HomeServers::homeItem(settings, 2).title(), QByteArray("two.example:40000"));
    settings.writeText(Sect::HomeGopher, Key::InitialMenu, QByteArray("Home \xe9"));
    QCOMPARE(HomeServers::homeItem(settings, 1).title(), QByteArray("Home \xe9"));
    QCOMPARE(HomeServers::homeItem(settings, 1).port(), quint16(70));
}

QTEST_GUILESS_MAIN(TestHomeServers)
#include "tst_homeservers.moc"
