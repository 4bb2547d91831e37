// The desktop clipboard behind the ClipboardText seam.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "toolkit/qtclipboardtext.h"

class TestClipboard : public QObject {
    Q_OBJECT
private slots:
    void bytesDecodeForTheDesktop_data();
    void bytesDecodeForTheDesktop();
    void useOutsideTheBracketFails();
};

void TestClipboard::bytesDecodeForTheDesktop_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("desktopText");
    QTest::newRow("ascii") << QByteArray("Name=Fun\r\nType=1") << QStringLiteral("Name=Fun\r\nType=1");
    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9") << QStringLiteral("caf\u00e9");
    QTest::newRow("latin-1") << QByteArray("caf\xe9") << QStringLiteral("caf\u00e9");
}

void TestClipboard::bytesDecodeForTheDesktop()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, desktopText);
    QtClipboardText clipboard;
    QVERIFY(clipboard.open());
    QVERIFY(clipboard.empty());
    QVERIFY(clipboard.setText(bytes));
    QVERIFY(clipboard.close());
    QCOMPARE(QGuiApplication::clipboard()->text(), desktopText);
    QCOMPARE(clipboard.text(), desktopText.toUtf8());
}

void TestClipboard::useOutsideTheBracketFails()
{
    QtClipboardText clipboard;
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QVERIFY(!clipboard.setText("lost"));
    QVERIFY(!clipboard.empty());
    QVERIFY(!clipboard.close());
    QVERIFY(clipboard.open());
    QVERIFY(!clipboard.open());   // already open
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
