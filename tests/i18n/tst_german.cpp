// The program as a German desktop starts it (LANG=de_DE.UTF-8, set for
// this test by the test run): its own texts and Qt's in German, and no
// text of the main window left in English where a translation exists.
#include <QApplication>
#include <QDialogButtonBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/apptranslations.h"
#include "app/mainframe.h"
#include "tests/support/appwindows.h"
#include "tests/support/translationcheck.h"

class TestGerman : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("TWK_CONFIG", m_config.path().toLocal8Bit());
    }

    void programAndQtTranslationsAreInstalled()
    {
        QCOMPARE(QLocale().language(), QLocale::German);
        std::unique_ptr<CTarnwickApp> app = appwindows::launch();
        QVERIFY(app);
        // Qt's own texts: a standard button of any dialog.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
        // And ours, in the folders' catalogues.
        QCOMPARE(QCoreApplication::translate("QObject", "Printer Font"), QStringLiteral("Druckerschrift"));
    }

    // Each folder's catalogue is found for every German locale, and a
    // locale with none of its own installs none of them.
    void cataloguesFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("german");
        QTest::newRow("Germany") << "de_DE" << true;
        QTest::newRow("Austria, by the language alone") << "de_AT" << true;
        QTest::newRow("Switzerland") << "de_CH" << true;
        QTest::newRow("English") << "en_US" << false;
        QTest::newRow("French") << "fr_FR" << false;
        QTest::newRow("C") << "C" << false;
    }
    void cataloguesFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(bool, german);
        const QStringList shipped = QDir(AppTranslations::catalogueDirectory())
                                        .entryList({QStringLiteral("tarnwick_*_de.qm")}, QDir::Files);
        QVERIFY(shipped.size() >= 13);
        const AppTranslations translations{QLocale(locale)};
        QStringList ours;
        for (const QString &file : translations.installedFiles())
            if (file.startsWith(AppTranslations::catalogueDirectory()))
                ours.append(QFileInfo(file).fileName());
        ours.sort();
        QCOMPARE(ours, german ? shipped : QStringList());
    }

    void mainWindowIsGerman()
    {
        std::unique_ptr<CTarnwickApp> app = appwindows::launch();
        QVERIFY(app);
        CMainFrame *frame = app->mainFrame();
        QVERIFY(frame);
        const translationcheck::Catalogue catalogue;
        QVERIFY(catalogue.size() > 0);
        const QStringList left = translationcheck::englishLeft(frame, catalogue);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestGerman)
#include "tst_german.moc"
