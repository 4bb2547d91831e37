// The program as a German desktop starts it (LANG=de_DE.UTF-8, set for
// this test by the test run): its own texts and Qt's in German, and no
// text of the main window left in English where a translation exists.
#include <QApplication>
#include <QDialogButtonBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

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
