// The bookmark, service and settings windows of the real program on a
// German desktop (LANG=de_DE.UTF-8, set for this test by the test run):
// each opened as a user opens it, with no text left in English where a
// translation exists, and the messages they give in German.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/mainframe.h"
#include "core/commandids.h"
#include "services/view/phoneview.h"
#include "settings/view/homegopherdialog.h"
#include "tests/support/appwindows.h"
#include "tests/support/translationcheck.h"
#include "toolkit/commandrouter.h"
#include "tools/fixture/fixtureserver.h"

using fixture::FixtureServer;
using fixture::PhoneBook;
using fixture::Script;

namespace {

using translationcheck::textsOf;

QString describe(QWidget *w)
{
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(w->metaObject()->className()), w->windowTitle());
}

QPushButton *buttonNamed(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QLatin1String(name));
}

// Works each dialog and message box that runs its own event loop as it
// comes up: what is still English in it is noted, a message box gets its
// Yes (or OK) pressed with the mouse and its text kept, a dialog goes to
// the case's hands and is closed with Esc after them if still open.
class ModalWork : public QObject {
public:
    explicit ModalWork(const translationcheck::Catalogue &catalogue) : m_catalogue(catalogue)
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == m_last)
                return;
            m_last = modal;
            for (const QString &text : translationcheck::englishLeft(modal, m_catalogue))
                left.append(describe(modal) + QStringLiteral(": ") + text);
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                messages.append(box->text());
                QAbstractButton *yes = box->button(QMessageBox::Yes);
                QAbstractButton *press = yes ? yes : box->button(QMessageBox::Ok);
                QTimer::singleShot(0, box, [press] {
                    if (press)
                        QTest::mouseClick(press, Qt::LeftButton);
                });
                return;
            }
            dialogs.append(modal);
            shown.append(textsOf(modal));
            QPointer<QWidget> dialog(modal);
            QTimer::singleShot(0, modal, [this, dialog] {
                if (hands)
                    hands(dialog);
                if (dialog && dialog->isVisible())
                    QTest::keyClick(dialog, Qt::Key_Escape);
            });
        });
        m_poll.start(20);
    }

    std::function<void(QWidget *)> hands;
    QList<QPointer<QWidget>> dialogs;
    QStringList shown, messages, left;

private:
    const translationcheck::Catalogue &m_catalogue;
    QPointer<QWidget> m_last;
    QTimer m_poll;
};

} // namespace

class TestGermanMarks : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_config;
    const translationcheck::Catalogue m_catalogue;

    // Two categories and no default one: the bookmark commands are on, and
    // Edit Bookmarks asks which category first.
    std::unique_ptr<CTarnwickApp> start(const QStringList &arguments = {})
    {
        QFile ini(m_config.filePath(QStringLiteral("tarnwick.ini")));
        if (!ini.open(QIODevice::WriteOnly) || !ini.write("[Bookmark Categories]\r\nCategory0=Reisen\r\nCategory1=Musik\r\n"))
            return nullptr;
        ini.close();
        qputenv("TWK_CONFIG", m_config.path().toLocal8Bit());
        auto app = appwindows::launch(arguments);
        // The dialog a user gets from the Configure menu, not the start's.
        if (app)
            app->setHomeDialogRunner(
                [](Services &services, QWidget *parent) { return CHomeGopherDialog::run(services, parent); });
        return app;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        QVERIFY(m_catalogue.size() > 0);
        QCOMPARE(QLocale().language(), QLocale::German);
    }

    // The dialogs of the Configure and Bookmarks menus, opened by their
    // commands: German throughout, and the message a first wrong step
    // gives is German too.
    void menuDialogsAreGerman_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("german");     // a text the dialog shows
        QTest::addColumn<QStringList>("messages");    // what its hands bring up, last ones
        QTest::addColumn<std::function<void(QWidget *)>>("hands");
        const std::function<void(QWidget *)> none;
        QTest::newRow("user options") << int(Cmd::UserOptions) << "Bilder in Tarnwick anzeigen" << QStringList() << none;
        QTest::newRow("directories") << int(Cmd::LocalDirectories) << "Ordner für temporäre Dateien:" << QStringList()
                                     << none;
        QTest::newRow("home gopher servers") << int(Cmd::HomeGopherServer) << "Gopher-Heimatserver" << QStringList()
                                             << none;
        QTest::newRow("trusted certificates")
            << int(Cmd::TrustedCertificates) << "Zertifikate, denen immer vertraut wird:" << QStringList() << none;
        QTest::newRow("directory font") << int(Cmd::FontDirectory) << "Schrift" << QStringList() << none;
        QTest::newRow("printer font") << int(Cmd::FontPrinter) << "Druckerschrift" << QStringList() << none;
        // Browse with no extension typed yet.
        QTest::newRow("viewers") << int(Cmd::Viewers) << "Dateierweiterung:"
                                 << QStringList{"Bitte geben Sie zuerst eine Dateierweiterung an"}
                                 << std::function<void(QWidget *)>([](QWidget *d) {
                                        QTest::mouseClick(buttonNamed(d, "browseButton"), Qt::LeftButton);
                                    });
        // The view's browse button before a view is chosen.
        QTest::newRow("telnet paths") << int(Cmd::TelnetPath) << "Pfad zu den Telnet- und 3270-Programmen bearbeiten"
                                      << QStringList{"Bitte wählen Sie zuerst eine Ansicht aus"}
                                      << std::function<void(QWidget *)>([](QWidget *d) {
                                             QTest::mouseClick(buttonNamed(d, "browseView"), Qt::LeftButton);
                                         });
        // Create with no name typed, then a category renamed to the other
        // one's name: the dialog's word and then the store's.
        QTest::newRow("categories")
            << int(Cmd::Categories) << "Kategorie auswählen"
            << QStringList{"Bitte geben Sie einen neuen Namen ein", "Diese Kategorie gibt es leider schon!"}
            << std::function<void(QWidget *)>([](QWidget *d) {
                   QTest::mouseClick(buttonNamed(d, "createButton"), Qt::LeftButton);
                   auto *list = d->findChild<QListWidget *>(QStringLiteral("categoryList"));
                   const QList<QListWidgetItem *> rows = list->findItems(QStringLiteral("Reisen"), Qt::MatchExactly);
                   if (rows.size() != 1)
                       return;
                   QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(rows.first()).center());
                   auto *name = d->findChild<QLineEdit *>(QStringLiteral("nameEdit"));
                   name->clear();
                   QTest::keyClicks(name, QStringLiteral("Musik"));
                   QTest::mouseClick(buttonNamed(d, "renameButton"), Qt::LeftButton);
               });
        QTest::newRow("quick fetch") << int(Cmd::FetchBookmark) << "Gespeichertes Lesezeichen abrufen" << QStringList()
                                     << none;
    }

    void menuDialogsAreGerman()
    {
        QFETCH(int, command);
        QFETCH(QString, german);
        QFETCH(QStringList, messages);
        QFETCH(std::function<void(QWidget *)>, hands);
        auto app = start();
        QVERIFY(app);
        ModalWork work(m_catalogue);
        work.hands = hands;
        QAction *action = app->mainFrame()->commandActions().action(command);
        QVERIFY(action);
        action->trigger();
        QTRY_VERIFY(!work.dialogs.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY2(work.left.isEmpty(), qPrintable(work.left.join(QLatin1Char('\n'))));
        QVERIFY2(work.shown.contains(german), qPrintable(work.shown.join(QStringLiteral(" | "))));
        // (The telnet paths dialog may first say that no extended views are
        // configured: that message is not this dialog's.)
        if (messages.isEmpty())
            QVERIFY2(work.messages.isEmpty(), qPrintable(work.messages.join(QLatin1Char('\n'))));
        else
            QVERIFY2(work.messages.mid(work.messages.size() - messages.size()) == messages,
                     qPrintable(work.messages.join(QLatin1Char('\n'))));
    }

    // Edit Bookmarks with no default category: the category dialog first,
    // a new name typed and OK pressed, the question in German, and then the
    // editor on the new category, German too, with its status line.
    void bookmarkEditorIsGerman()
    {
        auto app = start();
        QVERIFY(app);
        ModalWork work(m_catalogue);
        work.hands = [](QWidget *d) {
            auto *name = d->findChild<QLineEdit *>(QStringLiteral("nameEdit"));
            QTest::keyClicks(name, QStringLiteral("Kunst"));
            QTest::mouseClick(buttonNamed(d, "okButton"), Qt::LeftButton);
        };
        app->mainFrame()->commandActions().action(Cmd::EditBookmarks)->trigger();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(work.messages, QStringList{QStringLiteral("Möchten Sie die Kategorie 'Kunst' erstellen?")});
        QVERIFY(work.shown.contains(QStringLiteral("Zu bearbeitende Kategorie auswählen")));

        QWidget *editor = nullptr;
        QTRY_VERIFY((editor = app->mainFrame()->findChild<QDialog *>()) && editor->isVisible());
        QCOMPARE(editor->windowTitle(), QStringLiteral("Kategorie: Kunst, 0 Lesezeichen"));
        const QStringList left = translationcheck::englishLeft(editor, m_catalogue);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
        QVERIFY(textsOf(editor).contains(QStringLiteral("Eintragstyp:")));

        // Move with nothing chosen says so on the editor's status line.
        QTest::mouseClick(buttonNamed(editor, "moveButton"), Qt::LeftButton);
        QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("statusLabel"))->text(),
                 QStringLiteral("Wählen Sie zuerst ein oder mehrere Lesezeichen zum Verschieben aus"));
        QTest::mouseClick(buttonNamed(editor, "cancelButton"), Qt::LeftButton);
        QTRY_VERIFY(!app->mainFrame()->findChild<QDialog *>());
    }

    // Add Bookmark on an open window with no default category: the category
    // dialog for saving, a category chosen with the mouse, and the store's
    // word that it was saved, in German.
    void addingABookmarkIsGerman()
    {
        auto app = start({QStringLiteral("gopher://127.0.0.1:%1/8").arg(FixtureServer::unusedPort())});
        QVERIFY(app);
        CMainFrame *frame = app->mainFrame();
        QTRY_COMPARE(frame->mdiArea()->subWindowList().size(), 1);
        QMdiSubWindow *window = frame->mdiArea()->subWindowList().first();
        frame->mdiArea()->setActiveSubWindow(window);
        QStringList status;
        connect(frame, &CMainFrame::statusTextShown, this, [&status](const QString &text) { status.append(text); });
        ModalWork work(m_catalogue);
        work.hands = [](QWidget *d) {
            auto *list = d->findChild<QListWidget *>(QStringLiteral("categoryList"));
            const QList<QListWidgetItem *> rows = list->findItems(QStringLiteral("Reisen"), Qt::MatchExactly);
            if (rows.size() != 1)
                return;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(rows.first()).center());
            QTest::mouseClick(buttonNamed(d, "okButton"), Qt::LeftButton);
        };
        QAction *add = frame->commandActions().action(Cmd::AddBookmark);
        QVERIFY(add);
        QTRY_VERIFY(add->isEnabled());
        add->trigger();
        QTRY_VERIFY(!work.dialogs.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY2(work.left.isEmpty(), qPrintable(work.left.join(QLatin1Char('\n'))));
        QVERIFY(work.shown.contains(QStringLiteral("Kategorie zum Speichern des Lesezeichens auswählen")));
        QStatusBar *own = window->findChild<QStatusBar *>();
        if (own)
            status.append(own->currentMessage());
        QVERIFY2(status.indexOf(QRegularExpression(QStringLiteral("^'.*' in 'Reisen' gespeichert$"))) >= 0,
                 qPrintable(status.join(QStringLiteral(" | "))));
    }

    // The windows of the service items, opened from their addresses as a
    // link or the command line opens them.
    void serviceWindowsAreGerman_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("german");
        QTest::newRow("index search") << "/7/find" << "Nach Dokumenten suchen, die eines oder mehrere der folgenden "
                                                       "Wörter enthalten:";
        QTest::newRow("telnet session") << "/8" << "Keine besonderen Hinweise";
        QTest::newRow("3270 session") << "/Tguest" << "Hinweis: Verwenden Sie guest";
        QTest::newRow("CSO phone book") << "/2" << "Suchen nach:";
    }

    void serviceWindowsAreGerman()
    {
        QFETCH(QString, path);
        QFETCH(QString, german);
        FixtureServer server;
        server.setDefaultScript(Script().playPhoneBook(PhoneBook::sample()));
        QVERIFY(server.start());
        auto app = start({QStringLiteral("gopher://127.0.0.1:%1%2").arg(server.port()).arg(path)});
        QVERIFY(app);
        CMainFrame *frame = app->mainFrame();
        QMdiArea *area = frame->mdiArea();
        QTRY_COMPARE(area->subWindowList().size(), 1);
        QMdiSubWindow *window = area->subWindowList().first();
        QWidget *view = appwindows::frameOf(window)->view();
        if (auto *phone = qobject_cast<CPhoneView *>(view)) {
            // A query typed and searched for: the count of the answers on
            // the status bar.
            QTRY_COMPARE(phone->fieldList()->count(), 5);
            QTRY_VERIFY(phone->searchButton()->isEnabled());
            QTest::keyClicks(phone->queryEdit(), QStringLiteral("Doe"));
            QTest::mouseClick(phone->searchButton(), Qt::LeftButton);
            QStatusBar *status = window->findChild<QStatusBar *>();
            QVERIFY(status);
            QTRY_COMPARE(status->currentMessage(), QStringLiteral("2 Antworten empfangen ... fertig"));
        }
        QTRY_VERIFY2(textsOf(window).contains(german), qPrintable(textsOf(window).join(QStringLiteral(" | "))));
        const QStringList left = translationcheck::englishLeft(window, m_catalogue);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestGermanMarks)
#include "tst_german_marks.moc"
