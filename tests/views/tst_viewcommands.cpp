// The view and language commands of the real program: each opens its
// dialog, a file that exists nowhere yet is created in the configuration
// directory, and a lookup without the view file names the places searched.
#include <QtTest>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/tarnwickapp.h"
#include "core/commandids.h"
#include "gopherplus/view/arrowbutton.h"
#include "gopherplus/view/extviewsdialog.h"
#include "gopherplus/view/languagesdialog.h"
#include "gopherplus/view/rankviewsdialog.h"
#include "tests/support/modalanswer.h"
#include "toolkit/commandrouter.h"

namespace {
void click(QWidget *dialog, const char *button)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        box->button(QMessageBox::Ok)->click();
        return;
    }
    QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
}

QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

class TestViewCommands : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_config;
    std::unique_ptr<CTarnwickApp> m_app;

    QAction *command(int id)
    {
        QAction *action = m_app->mainFrame()->commandActions().action(id);
        m_app->mainFrame()->commandActions().updateAction(action);
        return action;
    }

private slots:
    void initTestCase()
    {
        qputenv("TWK_CONFIG", m_config.path().toLocal8Bit());
        m_app = std::make_unique<CTarnwickApp>(QStringList{QStringLiteral("tarnwick")});
        m_app->setHomeDialogRunner([](Services &, QWidget *) { return false; });
        QVERIFY(m_app->initInstance());
    }

    void lookupWithoutTheFileNamesThePlaces()
    {
        ModalAnswer answer([](QWidget *w) { click(w, "okButton"); });
        QVERIFY(!m_app->services().findView("text/plain"));
        QCOMPARE(answer.seen.size(), 1);
        const QString text = answer.seen[0];
        QVERIFY2(text.startsWith("Trying to load extended view information\nfrom file 'extviews.cnf'\n\n"
                                 "Looked in the following directories:\n"),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\tthe configuration directory (%1)\n").arg(m_config.path())));
        QVERIFY(text.contains(QStringLiteral("\tthe current directory (%1)\n").arg(QDir::currentPath())));
        QVERIFY(text.contains("\tthe directories of the path\n"));
        QVERIFY(text.endsWith("\n\nPlease check your configuration and try again!"));
    }

    void editViewsCreatesTheFileInTheConfigurationDirectory()
    {
        QAction *edit = command(Cmd::EditViews);
        QVERIFY(edit->isEnabled());
        ModalAnswer answer([](QWidget *w) {
            auto *dialog = qobject_cast<CExtViewsDialog *>(w);
            if (!dialog)
                return;
            QTest::keyClicks(dialog->nameField(), "text/plain");
            QTest::keyClicks(dialog->extensionField(), "txt");
            QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
            click(dialog, "okButton");
        });
        edit->trigger();
        QCOMPARE(answer.seen, QStringList{"Extended Views"});
        QCOMPARE(fileText(m_config.filePath("extviews.cnf")),
                 QByteArray("#\r\nname=text/plain\r\nextension=txt\r\ntype=1\r\nviewer=\r\nrank=0\r\n"));
        QVERIFY(m_app->services().findView("Text/Plain"));
    }

    void preferredViewRanksAndSaves()
    {
        QAction *rank = command(Cmd::PreferredView);
        QVERIFY(rank->isEnabled());
        ModalAnswer answer([](QWidget *w) {
            auto *dialog = qobject_cast<CRankViewsDialog *>(w);
            if (!dialog)
                return;
            QListWidget *unranked = dialog->unrankedList();
            QTest::mouseClick(unranked->viewport(), Qt::LeftButton, {}, unranked->visualItemRect(unranked->item(0)).center());
            QTest::mouseClick(dialog->rankButton(), Qt::LeftButton);
            click(dialog, "okButton");
        });
        rank->trigger();
        QCOMPARE(answer.seen, QStringList{"Rank Extended Views by User Preference"});
        QVERIFY(fileText(m_config.filePath("extviews.cnf")).endsWith("rank=1\r\n"));
    }

    void languagesStartsAFileToo()
    {
        QAction *languages = command(Cmd::Languages);
        QVERIFY(languages->isEnabled());
        ModalAnswer answer([](QWidget *w) {
            auto *dialog = qobject_cast<CLanguagesDialog *>(w);
            if (!dialog)
                return;
            QTest::keyClicks(dialog->tagField(), "tlh");
            QTest::keyClicks(dialog->nameField(), "Klingon");
            QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
            click(dialog, "okButton");
        });
        languages->trigger();
        QCOMPARE(answer.seen, QStringList{"Languages"});
        // The user's table starts from the one that comes with the program.
        const QByteArray saved = fileText(m_config.filePath("language.cnf"));
        QVERIFY(saved.contains("\r\ntlh=Klingon\r\n"));
        QVERIFY(saved.contains("En_US=English (United States)\r\n"));
    }

    void cleanupTestCase() { m_app.reset(); }
};

QTEST_MAIN(TestViewCommands)
#include "tst_viewcommands.moc"
