// The main window's menus, toolbar and status-bar prompts, the help viewer
// and the toolkit's messages in German, worked as a user works them: menus
// opened with the mouse, entries hovered, keys pressed, dialogs confirmed.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "app/appservices.h"
#include "app/fetchitemdialog.h"
#include "app/mainframe.h"
#include "core/commandids.h"
#include "services/view/telnetpathdialog.h"
#include "tests/support/appwindows.h"
#include "tests/support/messagecatcher.h"
#include "tests/support/translationcheck.h"
#include "toolkit/commandrouter.h"
#include "toolkit/helpviewer.h"

namespace {

// The title is compared as stored, ampersand included, so "&Datei" matches and "Datei" does not.
// Gives null when no menu of the bar has that title.
QMenu *topMenu(CMainFrame *frame, const QString &title)
{
    for (QAction *a : frame->menuBar()->actions())
        if (a->menu() && a->menu()->title() == title)
            return a->menu();
    return nullptr;
}

// Finds a command by the id kept in its action's data, so the search does not depend on the
// translated text. Only the menu's own entries are looked at: one that opens a submenu is passed
// over, and its contents are not searched.
QAction *commandIn(QMenu *menu, int id)
{
    for (QAction *a : menu->actions())
        if (!a->menu() && a->data().toInt() == id)
            return a;
    return nullptr;
}

// Opens a menu of the bar with a click on its title, as a user does.
QMenu *openMenu(CMainFrame *frame, const QString &title)
{
    QMenu *menu = topMenu(frame, title);
    if (!menu)
        return nullptr;
    QMenuBar *bar = frame->menuBar();
    // actionGeometry() gives the title's rectangle in the bar's own coordinates, which is what
    // mouseClick() expects for a click on the bar.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // A menu that does not appear within the wait counts as not found, so callers have a single
    // null check for both cases.
    return QTest::qWaitForWindowExposed(menu) ? menu : nullptr;
}

// Finds the help viewer from outside, as a top-level text browser. A closed window can stay among
// the top-level widgets while hidden, so visibility decides; null means no help is on screen.
QTextBrowser *shownHelpWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *browser = qobject_cast<QTextBrowser *>(w); browser && browser->isVisible())
            return browser;
    return nullptr;
}

// Runs work on the first modal window of kind W that trigger brings up,
// inside that window's own event loop; false when none came up.
template <class W>
bool whileModal(const std::function<void()> &trigger, const std::function<void(W *)> &work)
{
    bool ran = false;
    QTimer poll;
    poll.setInterval(20);
    // The lambda may capture locals by reference because the timer is a local too: it dies with
    // this call, and its connection with it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The cast passes over modal windows of another kind, so the poll keeps waiting if
        // something else comes up first.
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget()); w && w->isVisible()) {
            // Stopped before work runs, so that work happens once even if the window is still
            // visible when it returns. It also leaves the field to a nested whileModal(), which
            // polls with a timer of its own.
            poll.stop();
            ran = true;
            work(w);
        }
    });
    poll.start();
    // This has to block in the modal window's event loop, since the poll fires only while events
    // are processed. Work must therefore close the window, or trigger never returns.
    trigger();
    return ran;
}

// The texts of the links of a help window: the titles its index lists.
QStringList linkTexts(const QTextBrowser *browser)
{
    QStringList links;
    // Walks the document block by block and, within a block, fragment by fragment. A fragment is a
    // run of text in one character format, so a link with mixed formatting would give several
    // entries.
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                links.append(it.fragment().text());
    return links;
}

// Window shortcuts in Qt fire only in the active window, so the tests that press F1, Shift+F1 or
// Ctrl+N call this first.
void activate(QWidget *window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

} // namespace

// One running program serves all the tests here, so each has to leave the main window as it found
// it: no menu or help window open and the idle prompt in the status bar. The tests read what they
// need out of modal windows into local variables and check it after those windows have closed.
class TestGermanResources : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Has to come before launch(), so that the program starts with the empty temporary
        // directory as its configuration and not with the user's own. If a check in this function
        // fails, QtTest runs none of the tests.
        qputenv("TWK_CONFIG", m_config.path().toLocal8Bit());
        m_app = appwindows::launch();
        QVERIFY(m_app);
        m_frame = m_app->mainFrame();
        QVERIFY(m_frame);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    }

    // QtTest calls this after every test and every data row, also after a failed one, which may
    // have returned with a menu still open.
    void cleanup()
    {
        // Closing one popup can make the one beneath it the active popup, so the loop asks again
        // until none is left.
        for (QWidget *popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
            popup->close();
        // A help window left open would be found by shownHelpWindow() in the next test and taken
        // for the new one.
        if (QTextBrowser *help = shownHelpWindow())
            help->close();
    }

    void cleanupTestCase() { m_app.reset(); }

    void menusAndToolbarAreGerman()
    {
        const translationcheck::Catalogue catalogue;
        const QStringList left = translationcheck::englishLeft(m_frame, catalogue);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));

        QStringList titles;
        for (QAction *a : m_frame->menuBar()->actions())
            if (a->menu())
                titles.append(a->menu()->title());
        // Compares order and ampersands as well as words. The letters here are d, b, n, l, k, f
        // and h, so the bar itself has no clash.
        QCOMPARE(titles, QStringList({"&Datei", "&Bearbeiten", "A&nsicht", "&Lesezeichen", "&Konfigurieren",
                                      "&Fenster", "&Hilfe"}));

        // A translation that gave two entries of one menu the same letter
        // would leave one of them out of reach of the keyboard.
        QStringList clashes;
        // A std::function and not a plain auto lambda, because the body calls itself by name for
        // submenus.
        std::function<void(const QString &, const QList<QAction *> &)> checkLetters =
            [&](const QString &where, const QList<QAction *> &actions) {
                // Started afresh for each menu: a letter must be unique among the entries shown
                // together, but may return in another menu or a submenu.
                QHash<QChar, QString> taken;
                for (QAction *a : actions) {
                    // Drops a shortcut written after a tab, so that only the label is searched for
                    // its letter.
                    const QString text = a->text().section(QLatin1Char('\t'), 0, 0);
                    const qsizetype amp = text.indexOf(QLatin1Char('&'));
                    if (a->isSeparator() || amp < 0 || amp + 1 >= text.size())
                        continue;
                    // Menu letters work in either case, so they are compared in lower case:
                    // "A&nsicht" has its ampersand at 1 and gives "n".
                    const QChar letter = text.at(amp + 1).toLower();
                    if (taken.contains(letter))
                        clashes.append(QStringLiteral("%1: %2 and %3").arg(where, taken.value(letter), text));
                    taken.insert(letter, text);
                    if (a->menu())
                        checkLetters(text, a->menu()->actions());
                }
            };
        checkLetters(QStringLiteral("menu bar"), m_frame->menuBar()->actions());
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));

        // A toolbar button's tip is its command's menu text.
        auto *toolBar = m_frame->findChild<QToolBar *>(QStringLiteral("toolbar"));
        QVERIFY(toolBar);
        // Null if the command has no widget on the toolbar or the widget is no tool button; the
        // next check catches both.
        auto *find = qobject_cast<QToolButton *>(toolBar->widgetForAction(m_frame->commandActions().action(Cmd::Find)));
        QVERIFY(find);
        QCOMPARE(find->toolTip(), QStringLiteral("Suchen"));
    }

    void promptsFollowTheMouse_data()
    {
        // The values streamed into a row must match the column types, hence the int() around the
        // command ids.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("File, New Gopher Item")
            << "&Datei" << int(Cmd::NewGopherItem) << "Einen abzurufenden Gopher-Eintrag von Hand angeben";
        QTest::newRow("File, Exit") << "&Datei" << int(Cmd::AppExit) << "Tarnwick beenden";
        QTest::newRow("Configure, Home Gopher Server")
            << "&Konfigurieren" << int(Cmd::HomeGopherServer)
            << "Den Server angeben, mit dem beim Start eine Verbindung hergestellt wird";
        QTest::newRow("Configure, Trusted Certificates")
            << "&Konfigurieren" << int(Cmd::TrustedCertificates)
            << "Die Zertifikate auflisten, denen Sie vertrauen, und die entfernen, denen Sie nicht mehr vertrauen";
        QTest::newRow("Window, Toolbar") << "&Fenster" << int(Cmd::ViewToolbar) << "Werkzeugleiste ein- oder ausblenden";
        QTest::newRow("Help, About") << "&Hilfe" << int(Cmd::AppAbout)
                                     << "Programminformationen, Versionsnummer und Copyright anzeigen";
    }

    void promptsFollowTheMouse()
    {
        QFETCH(QString, menu);
        QFETCH(int, command);
        QFETCH(QString, prompt);
        QStatusBar *bar = m_frame->statusBar();
        // Checks the starting state too: a prompt left over from an earlier row would make the
        // later comparisons meaningless.
        QCOMPARE(bar->currentMessage(), QStringLiteral("Tarnwick ist bereit ... drücken Sie F1 für die Hilfe"));
        QMenu *open = openMenu(m_frame, menu);
        QVERIFY(open);
        QAction *entry = commandIn(open, command);
        QVERIFY(entry);
        // Only moves the pointer, so the entry is highlighted and its command is not run.
        QTest::mouseMove(open, open->actionGeometry(entry).center());
        QTRY_COMPARE(bar->currentMessage(), prompt);
        QTest::keyClick(open, Qt::Key_Escape);
        QTRY_VERIFY(!open->isVisible());
        // Once the menu is gone the idle prompt has to return, which the next row relies on in its
        // first comparison.
        QTRY_COMPARE(bar->currentMessage(), QStringLiteral("Tarnwick ist bereit ... drücken Sie F1 für die Hilfe"));
    }

    void promptFollowsAToolbarButton()
    {
        auto *toolBar = m_frame->findChild<QToolBar *>(QStringLiteral("toolbar"));
        QVERIFY(toolBar);
        QWidget *button = toolBar->widgetForAction(m_frame->commandActions().action(Cmd::HomeGopher));
        QVERIFY(button);
        // Without a position, mouseMove() goes to the middle of the widget.
        QTest::mouseMove(button);
        QTRY_COMPARE(m_frame->statusBar()->currentMessage(), QStringLiteral("Ihren Gopher-Heimatserver erneut aufrufen"));
        // Takes the pointer off the toolbar, so that the button's prompt gives way to the idle
        // one.
        QTest::mouseMove(m_frame->mdiArea());
        QTRY_COMPARE(m_frame->statusBar()->currentMessage(),
                     QStringLiteral("Tarnwick ist bereit ... drücken Sie F1 für die Hilfe"));
    }

    void helpIndexIsGerman()
    {
        activate(m_frame);
        QTest::keyClick(m_frame, Qt::Key_F1);
        // Asked for at once, without waiting: the help window has to be visible by the time the
        // key press returns.
        QTextBrowser *help = shownHelpWindow();
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QStringLiteral("Hilfe zu Tarnwick 1.2"));
        QVERIFY(help->toPlainText().startsWith(QLatin1String("Tarnwick-Hilfe: Index")));
        const QStringList links = linkTexts(help);
        for (const char *title : {"Verbindungsfehler", "Neuer Gopher-Eintrag", "Zeichenkodierung: UTF-8",
                                  "Pfad zu den Telnet- und 3270-Programmen bearbeiten"})
            QVERIFY2(links.contains(QString::fromUtf8(title)), title);
        // contains() compares whole link texts, so this fails only if an entry of the index is
        // exactly the English title.
        for (const char *title : {"Connection failure", "New Gopher Item", "Encoding: UTF-8"})
            QVERIFY2(!links.contains(QLatin1String(title)), title);
    }

    // Shift+F1, then a click on what help is wanted for: a menu entry or a
    // toolbar button.
    void contextHelpIsGerman_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("menu entry") << "&Datei" << int(Cmd::NewGopherItem) << "Neuer Gopher-Eintrag";
        QTest::newRow("submenu entry") << "&Konfigurieren" << int(Cmd::UserOptions) << "Benutzeroptionen";
        // A row without a menu title takes the toolbar branch of the test.
        QTest::newRow("toolbar button") << QString() << int(Cmd::Find) << "Suchen";
    }

    void contextHelpIsGerman()
    {
        QFETCH(QString, menu);
        QFETCH(int, command);
        QFETCH(QString, title);
        activate(m_frame);
        QTest::keyClick(m_frame, Qt::Key_F1, Qt::ShiftModifier);
        // The prompt for choosing an object must be there before the click, which shows that the
        // click below picks a help topic.
        QCOMPARE(m_frame->statusBar()->currentMessage(),
                 QStringLiteral("Wählen Sie ein Objekt, zu dem Sie Hilfe erhalten möchten"));
        if (menu.isEmpty()) {
            auto *toolBar = m_frame->findChild<QToolBar *>(QStringLiteral("toolbar"));
            QWidget *button = toolBar->widgetForAction(m_frame->commandActions().action(command));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            QMenu *open = openMenu(m_frame, menu);
            QVERIFY(open);
            QAction *entry = commandIn(open, command);
            QVERIFY(entry);
            QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(entry).center());
        }
        QTextBrowser *help = shownHelpWindow();
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QStringLiteral("Hilfe zu Tarnwick 1.2 - ") + title);
        QVERIFY(help->toPlainText().startsWith(title));
        QVERIFY(help->toPlainText().trimmed().endsWith(QLatin1String("Index")));
        // The idle prompt coming back shows that choosing an object has ended the help mode, so
        // the next row starts from the normal state.
        QTRY_COMPARE(m_frame->statusBar()->currentMessage(),
                     QStringLiteral("Tarnwick ist bereit ... drücken Sie F1 für die Hilfe"));
    }

    // The checks a dialog runs on its fields, in the dialog a user opens
    // with Ctrl+N.
    void fieldChecksAreGerman_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("no number") << "portEdit" << "siebzig" << "Bitte geben Sie eine ganze Zahl ein.";
        // The values sit just outside the limits: 0 is one below the lowest port of 1, and the 65
        // letters of the next row are one more than the 64 allowed.
        QTest::newRow("out of range") << "portEdit" << "0"
                                      << "Bitte geben Sie eine ganze Zahl zwischen 1 und 65535 ein.";
        QTest::newRow("too long") << "hostEdit" << QString(65, QLatin1Char('h'))
                                  << "Bitte geben Sie höchstens 64 Zeichen ein.";
    }

    void fieldChecksAreGerman()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QString shownTitle, shownText;
        QStringList typesLeft;
        activate(m_frame);
        // The results are carried out in variables because a failing QVERIFY inside the lambda
        // would return from the lambda alone and leave the dialog's loop running.
        const bool opened = whileModal<CFetchItemDialog>(
            [&] { QTest::keyClick(m_frame, Qt::Key_N, Qt::ControlModifier); },
            [&](CFetchItemDialog *dialog) {
                // The item-type drop-down names its types in German.
                typesLeft = translationcheck::englishLeft(dialog->findChild<QComboBox *>(QStringLiteral("typeCombo")),
                                                          translationcheck::Catalogue());
                // The host is filled in first so that it gives no cause for complaint in the port
                // rows. In the "too long" row the field is hostEdit itself, and the next line
                // overwrites this value, so the order matters.
                dialog->findChild<QLineEdit *>(QStringLiteral("hostEdit"))->setText(QStringLiteral("localhost"));
                dialog->findChild<QLineEdit *>(field)->setText(typed);
                // Runs inside the outer call's work: the click on OK blocks in the message box's
                // loop until the box is answered. If no box came up, shownText would stay empty
                // and the comparison below would fail.
                whileModal<QMessageBox>(
                    [&] { QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton); },
                    [&](QMessageBox *box) {
                        shownTitle = box->windowTitle();
                        shownText = box->text();
                        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                    });
                // The dialog stays for the field to be put right.
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
            });
        QVERIFY(opened);
        QVERIFY2(typesLeft.isEmpty(), qPrintable(typesLeft.join(QLatin1Char('\n'))));
        QCOMPARE(shownText, message);
        QCOMPARE(shownTitle, QStringLiteral("Tarnwick 1.2"));
    }

    // Every button of a message box, and its title, in German.
    void messageBoxButtonsAreGerman()
    {
        QString title;
        QStringList buttons;
        int answer = 0;
        const bool shown = whileModal<QMessageBox>(
            [&] {
                // Blocks until the work below presses No, and only then is the answer stored.
                answer = m_app->services().messageBox(QStringLiteral("Weiter?"), MsgIcon::Question,
                                                      MsgButtons::YesNoCancel, HelpCtx::Clipboard);
            },
            [&](QMessageBox *box) {
                title = box->windowTitle();
                for (QAbstractButton *b : box->buttons())
                    buttons.append(b->text());
                QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            });
        QVERIFY(shown);
        QCOMPARE(answer, int(MsgAnswer::No));
        QCOMPARE(title, QStringLiteral("Tarnwick 1.2"));
        // The order of the buttons depends on the platform's style, so they are sorted before
        // comparing. "&" sorts before the letters, which puts "&Ja" and "&Nein" ahead of
        // "Abbrechen" and "Hilfe".
        buttons.sort();
        QCOMPARE(buttons, QStringList({"&Ja", "&Nein", "Abbrechen", "Hilfe"}));
    }

    // The "..." button beside a program field: the file dialog it opens.
    void programBrowseIsGerman()
    {
        QString title;
        QStringList filters;
        // A fresh configuration has no view table yet, which a message says.
        MessageCatcher messages;
        QMenu *configure = openMenu(m_frame, QStringLiteral("&Konfigurieren"));
        QVERIFY(configure);
        QAction *entry = commandIn(configure, Cmd::TelnetPath);
        QVERIFY(entry);
        // Two modal windows are nested here: the menu click blocks in the path dialog, and the
        // browse click inside it blocks in the file dialog. They are closed from the inside out.
        const bool opened = whileModal<CTelnetPathDialog>(
            [&] { QTest::mouseClick(configure, Qt::LeftButton, {}, configure->actionGeometry(entry).center()); },
            [&](CTelnetPathDialog *dialog) {
                QPushButton *browse = nullptr;
                // Takes the first button labelled "...". With none, no file dialog is opened, the
                // title stays empty and the check of it below fails.
                for (QPushButton *b : dialog->findChildren<QPushButton *>())
                    if (!browse && b->text() == QLatin1String("..."))
                        browse = b;
                if (browse)
                    whileModal<QFileDialog>([&] { QTest::mouseClick(browse, Qt::LeftButton); },
                                            [&](QFileDialog *files) {
                                                title = files->windowTitle();
                                                filters = files->nameFilters();
                                                files->reject();
                                            });
                dialog->reject();
            });
        QVERIFY(opened);
        // Only the start and end of the title are fixed; what stands between them is left open and
        // printed if the check fails.
        QVERIFY2(title.startsWith(QLatin1String("Nach ")) && title.endsWith(QLatin1String(" suchen")), qPrintable(title));
        QCOMPARE(filters, QStringList({"Programme (*)", "Alle Dateien (*)"}));
    }

private:
    // Declared before m_app so that the directory outlives the program: members are destroyed in
    // reverse order.
    QTemporaryDir m_config;
    std::unique_ptr<CTarnwickApp> m_app;
    // Borrowed from m_app and set once in initTestCase(); not to be used after cleanupTestCase()
    // has reset the program.
    CMainFrame *m_frame = nullptr;
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included at
// the end, after the definition.
QTEST_MAIN(TestGermanResources)
#include "tst_german_resources.moc"
