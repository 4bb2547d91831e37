// The directory, text, picture and transfer windows, the print and
// page-setup dialogs, the downloaded-files list, the sockets information
// and the History window of the real program in German (LANG=de_DE.UTF-8,
// set by the test run), opened
// as a user opens them against the real servers: none of their texts is
// left in English where a translation exists, and their messages and
// status lines are German.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "app/finddialog.h"
#include "app/mainframe.h"
#include "core/commandids.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "directory/model/gopherdir.h"
#include "history/view/historywindow.h"
#include "platform/profile.h"
#include "tests/peers/peers.h"
#include "tests/support/appwindows.h"
#include "tests/support/messagecatcher.h"
#include "tests/support/modalanswer.h"
#include "tests/support/translationcheck.h"
#include "toolkit/childframe.h"
#include "toolkit/commandrouter.h"

namespace {

using translationcheck::textsOf;

// A window with a status line of its own shows its document's there.
QString statusOf(QMdiSubWindow *window)
{
    // A window without a bar of that name gives an empty string. The status patterns in the tests
    // all need fixed words, so an empty status fails the match.
    auto *bar = window->findChild<QStatusBar *>(QStringLiteral("frameStatusBar"));
    return bar ? bar->currentMessage() : QString();
}

} // namespace

// Each test after initTestCase starts a program of its own through start() and lets it go when the
// test or its data row ends. The windows are then reached through openRow() or the main frame, and
// englishLeft() judges their texts. The peers, the temporary directory and the catalogue are
// shared by the whole run.
class TestGermanDocs : public QObject {
    Q_OBJECT
private:
    // Filled by initTestCase. The addresses that url() builds carry its port, so they can be used
    // only after that.
    Peers m_peers;
    QTemporaryDir m_root;
    translationcheck::Catalogue m_catalogue;

    // The program in German on url, with a fresh settings file that names
    // downloads itself and shows pictures in their own windows.
    std::unique_ptr<CTarnwickApp> start(const QString &url)
    {
        // Only the config directory is emptied. The downloads directory stays between starts, so
        // files fetched for an earlier row may still lie there although the settings begin anew.
        const QString config = m_root.filePath(QStringLiteral("config"));
        QDir(config).removeRecursively();
        QDir().mkpath(config);
        QDir().mkpath(m_root.filePath(QStringLiteral("downloads")));
        // Set before the launch, so that the program, which runs inside this process, finds it in
        // its environment.
        qputenv("TWK_CONFIG", QFile::encodeName(config));
        {
            // The block ends the settings and then the profile before the launch, so the test
            // holds no writer on the ini file while the program runs.
            PrivateProfile profile(config + QStringLiteral("/tarnwick.ini"));
            SettingsAccess settings(profile);
            settings.writeText("Bookmark Categories", "Category0", "Main");
            settings.writeText("Default Category", "Category", "Main");
            settings.writeText(Sect::Directories, Key::DownloadDirectory,
                               QFile::encodeName(m_root.filePath(QStringLiteral("downloads"))));
            settings.writeFlag(Sect::Options, Key::AutoFileName, true);
            settings.writeFlag(Sect::Options, Key::AutoViewFile, false);
            settings.writeFlag(Sect::Options, Key::ShowPictures, true);
        }
        return appwindows::launch({url});
    }

    QString url(const QString &path) const
    {
        // The path begins with the item type letter: "1/" asks for the root menu and "0/plain.txt"
        // for a text.
        return QStringLiteral("gopher://127.0.0.1:%1/%2").arg(m_peers.gophernicus).arg(path);
    }

    // The root menu's row of that title double-clicked; the window it
    // opened, once its document has stopped fetching.
    QMdiSubWindow *openRow(CTarnwickApp &app, const QByteArray &title)
    {
        // Every failure returns null instead of using QVERIFY, which can't stand in a function
        // that returns a value. The caller must check the result.
        QMdiArea *area = app.mainFrame()->mdiArea();
        // The list is in order of creation, so entry 0 is the root menu the program started with,
        // however many windows were opened since. With no window yet, value(0) gives null and the
        // function gives up.
        QMdiSubWindow *menu = area->subWindowList().value(0);
        auto *dir = menu && appwindows::frameOf(menu) ? dynamic_cast<CGopherDir *>(appwindows::frameOf(menu)->document())
                                                      : nullptr;
        // The row can be found only once the menu has arrived, so the double click waits for it,
        // 10 seconds at the most.
        if (!dir || !QTest::qWaitFor([&] { return dir->isMenuComplete(); }, 10000))
            return nullptr;
        // Counted before the click, so that the new window shows as a larger count. On a second
        // call the menu and the first window make 2, and the wait ends at 3.
        const qsizetype before = area->subWindowList().size();
        if (!appwindows::doubleClickRow(app, menu, title)
            || !QTest::qWaitFor([&] { return area->subWindowList().size() > before; }, 10000))
            return nullptr;
        // The newest window comes last in the order of creation, whichever window is active.
        QMdiSubWindow *opened = area->subWindowList().last();
        auto *doc = dynamic_cast<CTarnwickDoc *>(appwindows::frameOf(opened)->document());
        // A window exists before its document is complete. Texts read too early could be those of
        // a fetch still running.
        if (!doc || !QTest::qWaitFor([&] { return !doc->isBusy(); }, 10000))
            return nullptr;
        return opened;
    }

    // One line for each text left over. The empty string means that nothing is left, so the result
    // serves both as the condition and as the failure message.
    QString englishLeft(QWidget *w) const { return translationcheck::englishLeft(w, m_catalogue).join(QLatin1Char('\n')); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // With an empty catalogue there would be no translations to compare with, and the checks
        // for English texts would prove nothing.
        QVERIFY(m_catalogue.size() > 0);
        m_peers = Peers::load();
        // A skip in initTestCase skips the whole class, so a machine without the servers reports
        // no failures.
        if (!m_peers.ok)
            QSKIP(qPrintable(m_peers.error));
    }

    void windowsAreGerman_data()
    {
        // The three columns are the menu row to open, one text that must be present, and an
        // anchored pattern for the status line. An empty text leaves out the second check.
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("shown");    // a text of the window
        QTest::addColumn<QString>("status");   // the status line once it is fetched
        QTest::newRow("directory window") << QByteArray("Sub-directory") << QString()
                                          << "^\\d+ Menüeinträge empfangen \\.\\.\\. fertig$";
        QTest::newRow("text window") << QByteArray("Plain text") << QString() << "^\\d+ Zeilen empfangen \\.\\.\\. fertig$";
        QTest::newRow("picture window") << QByteArray("Small picture") << "Vergrößern" << "^\\d+ × \\d+ Pixel, GIF, \\d+ Bytes$";
        // The file's length is fixed, so the count is spelled out as 256 where the other rows
        // accept any number.
        QTest::newRow("transfer window") << QByteArray("Every byte value") << "Übertragungsrate:"
                                         << "^256 Bytes empfangen \\.\\.\\. fertig$";
    }
    void windowsAreGerman()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, shown);
        QFETCH(QString, status);
        auto app = start(url(QStringLiteral("1/")));
        QVERIFY(app);
        QMdiSubWindow *window = openRow(*app, row);
        QVERIFY(window);
        const QRegularExpression wanted(status);
        // Polled, because the status line may get its last message a little after the document
        // stops being busy.
        QVERIFY2(QTest::qWaitFor([&] { return wanted.match(statusOf(window)).hasMatch(); }, 10000),
                 qPrintable(statusOf(window)));
        QVERIFY2(englishLeft(window).isEmpty(), qPrintable(englishLeft(window)));
        if (!shown.isEmpty())
            QVERIFY2(textsOf(window).contains(shown), qPrintable(textsOf(window).join(QLatin1Char('|'))));
    }

    // Each dialog opened by its menu command over a text window, after a
    // download that the downloaded-files list shows, and closed with Escape.
    void dialogsAreGerman_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("shown");
        QTest::newRow("page setup") << int(Cmd::FilePageSetup) << "Kopfzeile drucken";
        // This is the file that dialogsAreGerman downloads first, so its 256 bytes and the count
        // of one appear in the list's summary.
        QTest::newRow("downloaded files") << int(Cmd::DeleteFiles) << "1 markierte Datei, 256 Bytes";
        QTest::newRow("sockets information") << int(Cmd::WinSockInfo) << "WinSock-Informationen";
        QTest::newRow("print") << int(Cmd::FilePrint) << "Drucken";
    }
    void dialogsAreGerman()
    {
        QFETCH(int, command);
        QFETCH(QString, shown);
        auto app = start(url(QStringLiteral("1/")));
        QVERIFY(app);
        // This download must come before the list is opened. The text window comes after it and is
        // made active, so that the commands apply to a text.
        QVERIFY(openRow(*app, "Every byte value"));
        QMdiSubWindow *text = openRow(*app, "Plain text");
        QVERIFY(text);
        app->mainFrame()->mdiArea()->setActiveSubWindow(text);

        // Not empty on purpose: if no dialog appears, the handler never replaces it and the check
        // below fails with these words.
        QString left = QStringLiteral("<no dialog came up>");
        QStringList texts;
        // Set up before the trigger, because a modal dialog keeps trigger() from returning until
        // it is closed. The texts are copied out before Escape, while the dialog still exists.
        ModalAnswer answer([&](QWidget *dialog) {
            left = englishLeft(dialog);
            texts = textsOf(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // Brings the enabled state up to date with the window just made active, before the action
        // is checked and triggered.
        app->mainFrame()->commandActions().updateAll();
        QAction *action = app->mainFrame()->commandActions().action(command);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QVERIFY2(left.isEmpty(), qPrintable(left));
        QVERIFY2(texts.contains(shown), qPrintable(texts.join(QLatin1Char('|'))));
    }

    // The History window from its menu command, and its question before
    // it clears everything, answered No.
    void historyWindowIsGerman()
    {
        auto app = start(url(QStringLiteral("1/")));
        QVERIFY(app);
        QVERIFY(openRow(*app, "Plain text"));
        app->mainFrame()->commandActions().updateAll();
        app->mainFrame()->commandActions().action(Cmd::History)->trigger();
        CHistoryWindow *window = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (window = app->mainFrame()->findChild<CHistoryWindow *>()) && window->isVisible(); }, 5000));
        QVERIFY2(englishLeft(window).isEmpty(), qPrintable(englishLeft(window)));
        QVERIFY2(textsOf(window).contains(QStringLiteral("Alle löschen...")), qPrintable(textsOf(window).join(QLatin1Char('|'))));

        QStringList asked;
        QTimer poll;
        // The click on the button may not return while the question is open, so a timer answers it
        // from the box's own event loop. The text is kept before the click closes the box.
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible()) {
                asked.append(box->text());
                QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            }
        });
        poll.start(20);
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("clearAll")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 5000));
        QVERIFY2(QRegularExpression(QStringLiteral("^Den ganzen Verlauf löschen \\(\\d+ Einträge\\)\\?$")).match(asked.first()).hasMatch(),
                 qPrintable(asked.first()));
    }

    void findingNothingSaysSoInGerman()
    {
        // The text itself is the start address here, so no menu is opened and openRow() isn't
        // needed.
        auto app = start(url(QStringLiteral("0/plain.txt")));
        QVERIFY(app);
        CMainFrame *frame = app->mainFrame();
        QVERIFY(QTest::qWaitFor([&] { return !frame->mdiArea()->subWindowList().isEmpty(); }, 10000));
        frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->subWindowList().first());
        frame->commandActions().updateAll();
        frame->commandActions().action(Cmd::Find)->trigger();
        QWidget *find = frame->findDialog();
        QVERIFY(find && find->isVisible());
        QVERIFY2(englishLeft(find).isEmpty(), qPrintable(englishLeft(find)));
        auto *field = find->findChild<QLineEdit *>(QStringLiteral("findText"));
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("zzzqqqxxx"));
        // In place before the click, so that the message is caught however soon it comes.
        MessageCatcher messages;
        QTest::mouseClick(find->findChild<QPushButton *>(QStringLiteral("findNextButton")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !messages.texts.isEmpty(); }, 5000));
        // The whole list is compared, so a second message would fail as well.
        QCOMPARE(messages.texts, QStringList{QStringLiteral("Text nicht gefunden")});
    }
};

QTEST_MAIN(TestGermanDocs)
#include "tst_german_trdocs.moc"
