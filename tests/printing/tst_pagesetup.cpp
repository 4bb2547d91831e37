// Printed Page Setup, driven through its widgets: what it shows, what OK
// writes, and that a refused margin or Cancel writes nothing.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "printing/view/pagesetupdialog.h"
#include "resources/stringtable.h"
#include "tests/support/testservices.h"

namespace {

const QByteArray kAbsent("<absent>");

QByteArray stored(TestServices &services, const char *key)
{
    return SettingsAccess(services.settings()).readText(Sect::PrinterSetup, key, kAbsent);
}

template <class T>
T *child(QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

void clickOk(QWidget &dialog) { child<QPushButton>(dialog, "okButton")->click(); }

const char *const kMarginKeys[] = {Key::TopMargin, Key::BottomMargin, Key::LeftMargin, Key::RightMargin};
const char *const kAllKeys[] = {Key::TopMargin,  Key::BottomMargin, Key::LeftMargin,
                                Key::RightMargin, Key::PrintHeader,  Key::PrintFooter};

} // namespace

class TestPageSetup : public QObject {
    Q_OBJECT
private slots:
    void showsStoredValuesOrDefaults()
    {
        TestServices services;
        {
            CPageSetupDialog dialog(services, nullptr);
            QCOMPARE(child<QLineEdit>(dialog, "topEdit")->text(), QStringLiteral("1"));
            QCOMPARE(child<QLineEdit>(dialog, "rightEdit")->text(), QStringLiteral("1"));
            QVERIFY(child<QCheckBox>(dialog, "headerCheck")->isChecked());
            QVERIFY(child<QCheckBox>(dialog, "footerCheck")->isChecked());
        }
        SettingsAccess settings(services.settings());
        settings.writeText(Sect::PrinterSetup, Key::LeftMargin, QByteArray("0.750000"));
        settings.writeText(Sect::PrinterSetup, Key::BottomMargin, QByteArray("2.5 inches"));
        settings.writeText(Sect::PrinterSetup, Key::TopMargin, QByteArray("none"));
        settings.writeFlag(Sect::PrinterSetup, Key::PrintFooter, false);
        CPageSetupDialog dialog(services, nullptr);
        QCOMPARE(child<QLineEdit>(dialog, "leftEdit")->text(), QStringLiteral("0.75"));
        QCOMPARE(child<QLineEdit>(dialog, "bottomEdit")->text(), QStringLiteral("2.5"));
        QCOMPARE(child<QLineEdit>(dialog, "topEdit")->text(), QStringLiteral("0"));
        QVERIFY(!child<QCheckBox>(dialog, "footerCheck")->isChecked());
    }

    void okWritesEverything()
    {
        TestServices services;
        CPageSetupDialog dialog(services, nullptr);
        child<QLineEdit>(dialog, "topEdit")->setText(QStringLiteral("11"));
        child<QLineEdit>(dialog, "bottomEdit")->setText(QStringLiteral(" 0.25 "));
        child<QLineEdit>(dialog, "leftEdit")->setText(QStringLiteral("8.5"));
        child<QLineEdit>(dialog, "rightEdit")->setText(QStringLiteral("0"));
        child<QCheckBox>(dialog, "headerCheck")->setChecked(false);
        dialog.show();
        clickOk(dialog);

        QVERIFY(services.prompts.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(stored(services, Key::TopMargin), QByteArray("11.000000"));
        QCOMPARE(stored(services, Key::BottomMargin), QByteArray("0.250000"));
        QCOMPARE(stored(services, Key::LeftMargin), QByteArray("8.500000"));
        QCOMPARE(stored(services, Key::RightMargin), QByteArray("0.000000"));
        QCOMPARE(stored(services, Key::PrintHeader), QByteArray("0"));
        QCOMPARE(stored(services, Key::PrintFooter), QByteArray("1"));
    }

    void refusedMargins_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");

        const QString notNumber = QStringLiteral("Please enter a number.");
        QTest::newRow("top 12 is off the sheet")
            << "topEdit" << "12" << QStringLiteral("Please enter a number between 0 and 11.");
        QTest::newRow("negative bottom")
            << "bottomEdit" << "-0.5" << QStringLiteral("Please enter a number between 0 and 11.");
        QTest::newRow("left just past the width")
            << "leftEdit" << "8.51" << QStringLiteral("Please enter a number between 0 and 8.5.");
        QTest::newRow("right 9") << "rightEdit" << "9" << QStringLiteral("Please enter a number between 0 and 8.5.");
        QTest::newRow("words") << "leftEdit" << "one" << notNumber;
        QTest::newRow("trailing unit") << "topEdit" << "1in" << notNumber;
        QTest::newRow("empty") << "rightEdit" << "" << notNumber;
    }

    void refusedMargins()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);

        TestServices services;
        CPageSetupDialog dialog(services, nullptr);
        auto *edit = dialog.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setText(text);
        child<QCheckBox>(dialog, "headerCheck")->setChecked(false);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        clickOk(dialog);

        QCOMPARE(services.prompts.size(), 1);
        QCOMPARE(services.prompts[0].text, message);
        QCOMPARE(services.prompts[0].buttons, MsgButtons::Ok);
        QVERIFY(dialog.isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        for (const char *key : kAllKeys)
            QCOMPARE(stored(services, key), kAbsent);
    }

    void cancelWritesNothing()
    {
        TestServices services;
        CPageSetupDialog dialog(services, nullptr);
        child<QLineEdit>(dialog, "topEdit")->setText(QStringLiteral("2"));
        child<QCheckBox>(dialog, "footerCheck")->setChecked(false);
        dialog.show();
        child<QPushButton>(dialog, "cancelButton")->click();
        QVERIFY(!dialog.isVisible());
        services.settings().flush();
        QVERIFY(!QFile::exists(services.settingsPath()));
    }

    void helpShowsTheDialogTopic()
    {
        TestServices services;
        CPageSetupDialog dialog(services, nullptr);
        dialog.show();
        child<QPushButton>(dialog, "helpButton")->click();
        QCOMPARE(services.helpShown, QList<int>{helpContextForDialog(132)});
        QVERIFY(dialog.isVisible());
        for (const char *key : kMarginKeys)
            QCOMPARE(stored(services, key), kAbsent);
    }
};

QTEST_MAIN(TestPageSetup)
#include "tst_pagesetup.moc"
