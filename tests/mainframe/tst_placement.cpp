// The main window's saved placement.
#include <QtTest>

#include "app/mainframe.h"
#include "app/windowplacement.h"
#include "core/settingkeys.h"
#include "platform/profile.h"
#include "tests/support/testservices.h"

class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void startupPlacement_data()
    {
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<int>("startupShow");
        QTest::addColumn<QRect>("normal");
        QTest::addColumn<int>("show");
        const QRect desktop(0, 0, 1200, 800);
        const QRect def = WindowPlacement::defaultFor(desktop, 1).normal;
        QTest::newRow("nothing saved: default") << QByteArray() << 1 << def << 1;
        QTest::newRow("saved and fitting") << QByteArray("0,1,-1,-1,-1,-1,10,20,610,420") << 1
                                           << WindowPlacement::fromStored(10, 20, 610, 420) << 1;
        QTest::newRow("beyond a smaller desktop: default") << QByteArray("0,1,-1,-1,-1,-1,100,100,1900,1000") << 1
                                                            << def << 1;
        QTest::newRow("minimized start beats saved maximized") << QByteArray("2,3,-1,-1,-1,-1,10,20,610,420") << 2
                                                                << WindowPlacement::fromStored(10, 20, 610, 420) << 2;
        QTest::newRow("not ten numbers: default") << QByteArray("0,1,2") << 1 << def << 1;
        QTest::newRow("letters: default") << QByteArray("0,1,-1,-1,-1,-1,a,20,610,420") << 1 << def << 1;
        // Hostile or damaged values: never applied, never overflowing. A
        // placement that parses keeps its show command even when its
        // rectangle does not fit.
        QTest::newRow("inverted rectangle") << QByteArray("0,3,-1,-1,-1,-1,600,400,10,20") << 1 << def << 3;
        QTest::newRow("inverted in height only") << QByteArray("0,1,-1,-1,-1,-1,10,400,610,20") << 1 << def << 1;
        QTest::newRow("empty rectangle") << QByteArray("0,1,-1,-1,-1,-1,10,20,10,20") << 1 << def << 1;
        QTest::newRow("INT_MIN right and bottom")
            << QByteArray("0,1,-1,-1,-1,-1,0,0,-2147483648,-2147483648") << 1 << def << 1;
        QTest::newRow("INT_MIN to INT_MAX")
            << QByteArray("0,1,-2147483648,-2147483648,2147483647,2147483647,-2147483648,-2147483648,2147483647,"
                          "2147483647")
            << 1 << def << 1;
        QTest::newRow("INT_MAX everywhere")
            << QByteArray("0,1,-1,-1,-1,-1,2147483647,2147483647,2147483647,2147483647") << 1 << def << 1;
        QTest::newRow("beyond int: does not parse") << QByteArray("0,3,-1,-1,-1,-1,0,0,4294967396,100") << 1 << def << 1;
        QTest::newRow("off the desktop") << QByteArray("0,1,-1,-1,-1,-1,2000,2000,2400,2400") << 1 << def << 1;
        QTest::newRow("whole desktop fits") << QByteArray("0,1,-1,-1,-1,-1,0,0,1200,800") << 1
                                            << QRect(0, 0, 1200, 800) << 1;
    }
    void startupPlacement()
    {
        QFETCH(QByteArray, saved);
        QFETCH(int, startupShow);
        QFETCH(QRect, normal);
        QFETCH(int, show);
        const QRect desktop(0, 0, 1200, 800);
        const WindowPlacement p = WindowPlacement::forStartup(WindowPlacement::parse(saved), desktop, unsigned(startupShow));
        QCOMPARE(p.normal, normal);
        QCOMPARE(int(p.showCommand), show);
    }
    void defaultIsTheDesktopLessAFortieth()
    {
        const WindowPlacement p = WindowPlacement::defaultFor(QRect(0, 0, 1200, 800), 1);
        QCOMPARE(p.format(), QByteArray("0,1,-1,-1,-1,-1,30,20,1170,780"));
    }
    void closingWhileMaximizedSavesFlags2()
    {
        TestServices s;
        {
            CMainFrame frame(s, nullptr, nullptr);
            frame.restorePlacement(1);
            frame.showMaximized();
            QTRY_VERIFY(frame.isMaximized());
            frame.close();
        }
        const QByteArray saved = s.settings().readString(Sect::Settings, Key::WindowPos);
        QVERIFY2(saved.startsWith("2,3,"), saved.constData());
        {
            CMainFrame frame(s, nullptr, nullptr);
            frame.restorePlacement(1);
            QVERIFY(frame.windowState() & Qt::WindowMaximized);
        }
    }
};

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
