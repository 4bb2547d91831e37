// The main window from the keyboard alone: every command has a way in by
// menu letters or a key, the desktop's usual keys are there, and the menu
// bar answers Alt+letter, arrows and entry letters.
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

#include "app/gophermdichild.h"
#include "app/mainframe.h"
#include "core/commandids.h"
#include "tests/support/testservices.h"
#include "core/tarnwickdoc.h"
#include "toolkit/commandrouter.h"
#include "toolkit/doctemplate.h"

namespace {
// Gives the letter after the first single ampersand in lower case, or a null QChar if there is
// none. A doubled ampersand is a literal one: "Cut && &Paste" skips the pair and gives p. An
// ampersand at the very end marks nothing, and the loop stops before it.
QChar mnemonic(const QString &text)
{
    // Text after a tab is the shortcut column, not part of the label: "&Save\tCtrl+S" leaves
    // "&Save".
    const QString label = text.section(QLatin1Char('\t'), 0, 0);
    for (qsizetype i = 0; i + 1 < label.size(); ++i) {
        if (label.at(i) != QLatin1Char('&'))
            continue;
        if (label.at(i + 1) != QLatin1Char('&'))
            return label.at(i + 1).toLower();
        // Steps over the second half of the pair, which would otherwise be taken for a marker of
        // its own.
        ++i;
    }
    return {};
}

class PlainDoc : public CTarnwickDoc {
public:
    explicit PlainDoc(Services &services) : CTarnwickDoc(services) {}
};

// Ignores both its document and the notices, so the closing test depends on the frame and main
// window alone.
class PlainView : public QWidget, public DocumentObserver {
public:
    explicit PlainView(CDocument *) {}
    void documentChanged(CDocument *, const DocumentNotice &) override {}
};

// Compares the raw text, so the title must be given with its ampersand, as in "&File". Only menus
// directly on the bar are searched; null if none matches.
QMenu *menuTitled(QMenuBar *bar, const QString &title)
{
    for (QAction *a : bar->actions())
        if (a->menu() && a->text() == title)
            return a->menu();
    return nullptr;
}
}

class TestKeyboard : public QObject {
    Q_OBJECT
private:
    // Each test, and each data row, builds its own. The services come before the frame because the
    // frame's constructor uses them, and they are destroyed after it.
    struct Window {
        TestServices services;
        CMainFrame frame;
        Window() : frame(services, nullptr, nullptr)
        {
            frame.resize(800, 600);
            frame.show();
            // The qualified name picks QWidget's function, whatever the frame class or its bases
            // declare under that name.
            frame.QWidget::activateWindow();
        }
        // Joins the command actions with those attached to the frame itself, listing an action
        // found in both just once.
        QList<QAction *> allActions()
        {
            QList<QAction *> all = frame.commandActions().actions();
            for (QAction *a : frame.actions())
                if (!all.contains(a))
                    all.append(a);
            return all;
        }
    };

private slots:
    void everyCommandHasAWayIn()
    {
        Window w;
        // An entry is reached by letters when each menu on its path and the
        // entry itself carry a letter no sibling shares; Qt only cycles
        // between entries that share one, so that is no way in.
        QSet<QAction *> byLetters;
        QStringList stranded;
        // A std::function because the lambda calls itself by name for submenus.
        std::function<void(QMenu *, const QString &)> walk = [&](QMenu *menu, const QString &path) {
            // Letters are counted for the whole menu before any entry is judged, since a later
            // sibling may share one. With "&Copy" and "&Close" c counts 2, and neither entry owns
            // it.
            QHash<QChar, int> uses;
            for (QAction *a : menu->actions())
                if (!a->isSeparator() && !mnemonic(a->text()).isNull())
                    ++uses[mnemonic(a->text())];
            for (QAction *a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                const QChar letter = mnemonic(a->text());
                const bool own = !letter.isNull() && uses.value(letter) == 1;
                if (a->menu()) {
                    // A submenu needs its own letter, as a shortcut cannot stand in for one here.
                    // It is still walked when it fails, so the entries below it are reported in
                    // the same run.
                    if (!own)
                        stranded.append(path + " > " + a->text());
                    walk(a->menu(), path + " > " + a->text());
                } else if (own) {
                    // Without a letter of its own, an entry passes only if it has a shortcut.
                    byLetters.insert(a);
                } else if (a->shortcuts().isEmpty()) {
                    stranded.append(path + " > " + a->text());
                }
            }
        };
        QHash<QChar, int> top;
        for (QAction *a : w.frame.menuBar()->actions())
            ++top[mnemonic(a->text())];
        for (QAction *a : w.frame.menuBar()->actions()) {
            if (mnemonic(a->text()).isNull() || top.value(mnemonic(a->text())) != 1)
                stranded.append(a->text());
            // Each entry on the bar must have a menu, because walk uses the pointer straight away.
            walk(a->menu(), a->text());
        }
        // Commands that no menu shows still need a key.
        for (QAction *a : w.allActions())
            if (!byLetters.contains(a) && a->shortcuts().isEmpty() && !stranded.join('\n').contains(a->text()))
                stranded.append(a->text());
        // Failures are gathered and shown together, with the menu path where there is one, so a
        // single run names them all.
        QVERIFY2(stranded.isEmpty(), qPrintable("neither letters nor a key:\n" + stranded.join('\n')));
    }

    // Qt Test runs desktopKeys once for each row here, with a new main window each time.
    void desktopKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("command");   // 0: the address field's key
        QTest::newRow("quit") << "Ctrl+Q" << int(Cmd::AppExit);
        QTest::newRow("address") << "Ctrl+L" << 0;
        QTest::newRow("find") << "Ctrl+F" << int(Cmd::Find);
        QTest::newRow("reload") << "F5" << int(Cmd::Reload);
        QTest::newRow("print") << "Ctrl+P" << int(Cmd::FilePrint);
        QTest::newRow("save") << "Ctrl+S" << int(Cmd::FileSave);
        QTest::newRow("copy") << "Ctrl+C" << int(Cmd::EditCopy);
        QTest::newRow("help") << "F1" << int(Cmd::Help);
    }

    void desktopKeys()
    {
        QFETCH(QString, key);
        QFETCH(int, command);
        Window w;
        // PortableText reads the names the same way in every language and on every platform.
        const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
        // Stays null if no action carries the key. If several do, the last one found is the one
        // compared.
        QAction *owner = nullptr;
        for (QAction *a : w.allActions())
            if (a->shortcuts().contains(sequence))
                owner = a;
        QVERIFY2(owner, qPrintable(key));
        // The address field's action is recognised by its object name instead of a command number.
        if (command)
            QCOMPARE(owner->data().toInt(), command);
        else
            QCOMPARE(owner->objectName(), QStringLiteral("focusAddress"));
    }

    void ctrlWAndCtrlF4CloseTheActiveWindow()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.frame));
        // The factory refers to the services in w, so the template must not outlive it; being
        // declared later, it is destroyed first.
        auto docTemplate = DocTemplate::make<PlainDoc, CGopherMDIChild, PlainView>(
            5, [&w] { return std::make_unique<PlainDoc>(w.services); });
        // Two windows, so that closing the first by Ctrl+W leaves another for Ctrl+F4.
        for (int i = 0; i < 2; ++i) {
            ChildFrameBase *child = docTemplate->createFrame(docTemplate->createDocument(), w.frame.mdiArea());
            w.frame.adoptFrame(child);
            docTemplate->initialUpdate(child);
        }
        QTRY_COMPARE(w.frame.mdiArea()->subWindowList().size(), 2);
        // The key is sent to the focus widget, so one must exist before the click.
        QTRY_VERIFY(w.frame.mdiArea()->activeSubWindow() && QApplication::focusWidget());
        // The document window's own Close carries these keys; a second owner
        // in the main window would make them ambiguous and close nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        QTRY_COMPARE(w.frame.mdiArea()->subWindowList().size(), 1);
        // The remaining window has to become active first, as the second key closes whichever
        // window is active.
        QTRY_VERIFY(w.frame.mdiArea()->activeSubWindow());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        QTRY_COMPARE(w.frame.mdiArea()->subWindowList().size(), 0);
    }

    void menusOpenWithAltLettersAndArrows()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.frame));
        QMenuBar *bar = w.frame.menuBar();
        QMenu *file = menuTitled(bar, QStringLiteral("&File"));
        QMenu *edit = menuTitled(bar, QStringLiteral("E&dit"));
        // Titles are matched letter for letter, so moving an ampersand in either menu fails here
        // before any key is sent.
        QVERIFY(file && edit);

        QTest::keyClick(&w.frame, Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), file);
        // Right walks along the bar to the next menu, Escape closes it.
        QTest::keyClick(file, Qt::Key_Right);
        // Relies on Edit being the next menu to the right of File.
        QTRY_COMPARE(QApplication::activePopupWidget(), edit);
        QTest::keyClick(edit, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());

        // Alt+W, then B: the Toolbar entry of the Window menu hides the bar.
        QToolBar *toolbar = w.frame.findChild<QToolBar *>(QStringLiteral("toolbar"));
        // The toolbar must be showing at the start, or finding it hidden later would prove
        // nothing.
        QVERIFY(toolbar && toolbar->isVisible());
        QTest::keyClick(&w.frame, Qt::Key_W, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        // While a menu is open it takes the keys, so the plain letter goes to the popup and not to
        // the main window.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_B);
        QTRY_VERIFY(!toolbar->isVisible());
        // Choosing the entry must also have closed the menu by the time the toolbar is hidden;
        // there is no further wait.
        QVERIFY(!QApplication::activePopupWidget());
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
