// The sockets information dialog shows the layer's start-up data.
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include "documents/view/winsockinfodialog.h"
#include "tests/support/testservices.h"

class TestWinSockInfo : public QObject {
    Q_OBJECT
private slots:
    void versions_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("text");
        QTest::newRow("0x0101") << 0x0101 << "1.1";
        QTest::newRow("major 2 minor 0") << 0x0002 << "2.0";
        QTest::newRow("major 1 minor 2") << 0x0201 << "1.2";
    }
    void versions()
    {
        QFETCH(int, word);
        QFETCH(QString, text);
        QCOMPARE(CWinSockInfoDialog::versionText(quint16(word)), text);
    }
    void descriptionLines()
    {
        QCOMPARE(CWinSockInfoDialog::descriptionText("Vendor X\nRelease 4\n\n"),
                 QStringLiteral("Vendor X\r\nRelease 4\r\n"));
        QCOMPARE(CWinSockInfoDialog::descriptionText(""), QString());
    }
    void showsOurLayersData()
    {
        TestServices s;
        const SocketsStartupData &data = s.sockets().startupData();
        CWinSockInfoDialog dialog(data, s);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("WinSock Information"));
        QCOMPARE(dialog.findChild<QLabel *>("versionLabel")->text(), QStringLiteral("1.1"));
        QCOMPARE(dialog.findChild<QLabel *>("highVersionLabel")->text(), QStringLiteral("1.1"));
        QCOMPARE(dialog.findChild<QLabel *>("maxSocketsLabel")->text(), QString::number(data.maxSockets));
        QVERIFY(data.maxSockets > 0);
        const QString shown = dialog.findChild<QPlainTextEdit *>("descriptionEdit")->toPlainText();
        QVERIFY(shown.startsWith(QStringLiteral("Tarnwick sockets layer\n")));
        QVERIFY(!shown.contains(QStringLiteral("\n\n")));
    }
};

QTEST_MAIN(TestWinSockInfo)
#include "tst_winsockinfo.moc"
