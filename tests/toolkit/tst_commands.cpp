// Command routing, the actions built from the resource tables, and the
// status-bar prompts that follow the highlight.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "core/commandids.h"
#include "resources/stringtable.h"
#include "toolkit/commandrouter.h"
#include "toolkit/statusprompts.h"

namespace {

// A target that claims one set of commands and logs every question.
class ScriptedTarget : public CommandTarget {
public:
    ScriptedTarget(QString name, QStringList *log) : m_name(std::move(name)), m_log(log) {}
    bool onCommand(int id) override
    {
        m_log->append(m_name + QStringLiteral(":run"));
        if (!takes.contains(id))
            return false;
        ++runs;
        return true;
    }
    bool onUpdateCommand(int id, CommandState &state) override
    {
        m_log->append(m_name + QStringLiteral(":update"));
        if (!takes.contains(id))
            return false;
        state = answer;
        return true;
    }
    QList<int> takes;
    CommandState answer;
    int runs = 0;

private:
    QString m_name;
    QStringList *m_log;
};

struct Chain {
    QStringList log;
    ScriptedTarget view{"view", &log}, document{"document", &log}, main{"main", &log}, app{"app", &log};
    CommandRouter router{[this] { return QList<CommandTarget *>{&view, &document, &main, &app}; }};
    ScriptedTarget *at(int index) { return QList<ScriptedTarget *>{&view, &document, &main, &app}.value(index); }
};

} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void dispatchStopsAtFirstTaker_data();
    void dispatchStopsAtFirstTaker();
    void updateDecidesActionState_data();
    void updateDecidesActionState();
    void actionsComeFromTheTables();
    void menuRefreshesOnShow();
    void disabledCommandIsNotRun();
    void everyMenuAndToolbarCommandHasTextAndPrompt();
    void promptFollowsMenuHighlight();
    void promptFollowsToolbarHover();
    void contextHelpTextHolds();
};

void TestCommands::dispatchStopsAtFirstTaker_data()
{
    QTest::addColumn<QList<int>>("takers");   // indexes into view, document, main, app
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("taken");
    QTest::newRow("view takes it") << QList<int>{0, 2} << QStringList{"view:run"} << true;
    QTest::newRow("document before main window")
        << QList<int>{1, 2} << QStringList{"view:run", "document:run"} << true;
    QTest::newRow("application last")
        << QList<int>{3} << QStringList{"view:run", "document:run", "main:run", "app:run"} << true;
    QTest::newRow("nobody") << QList<int>{}
                            << QStringList{"view:run", "document:run", "main:run", "app:run"} << false;
}

void TestCommands::dispatchStopsAtFirstTaker()
{
    QFETCH(QList<int>, takers);
    QFETCH(QStringList, asked);
    QFETCH(bool, taken);
    Chain chain;
    for (int i : takers)
        chain.at(i)->takes = {Cmd::Reload};
    QCOMPARE(chain.router.dispatch(Cmd::Reload), taken);
    QCOMPARE(chain.log, asked);
    int runs = 0;
    for (int i = 0; i < 4; ++i)
        runs += chain.at(i)->runs;
    QCOMPARE(runs, taken ? 1 : 0);
}

void TestCommands::updateDecidesActionState_data()
{
    QTest::addColumn<int>("answering");   // -1: nobody
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("text");
    QTest::newRow("document enables") << 1 << true << false << QString();
    QTest::newRow("view disables") << 0 << false << false << QString();
    QTest::newRow("main window checks") << 2 << true << true << QString();
    QTest::newRow("application renames") << 3 << true << false << QStringLiteral("Reload \"Fun\"");
    QTest::newRow("nobody answers: disabled") << -1 << false << false << QString();
}

void TestCommands::updateDecidesActionState()
{
    QFETCH(int, answering);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QFETCH(QString, text);
    Chain chain;
    if (ScriptedTarget *target = chain.at(answering)) {
        target->takes = {Cmd::Reload};
        target->answer.enabled = enabled;
        target->answer.checkable = checked;
        target->answer.checked = checked;
        target->answer.text = text;
        // A later target's answer must not count.
        if (ScriptedTarget *later = chain.at(answering + 1)) {
            later->takes = {Cmd::Reload};
            later->answer.enabled = !enabled;
        }
    }
    QWidget owner;
    CommandActions actions(chain.router, &owner);
    QAction *reload = actions.action(Cmd::Reload);
    reload->setEnabled(!enabled);
    actions.updateAction(reload);
    QCOMPARE(reload->isEnabled(), enabled);
    QCOMPARE(reload->isChecked(), checked);
    QCOMPARE(reload->text(), text.isEmpty() ? QStringLiteral("&Reload") : text);
}

void TestCommands::actionsComeFromTheTables()
{
    Chain chain;
    QWidget owner;
    CommandActions actions(chain.router, &owner);
    QAction *newItem = actions.action(Cmd::NewGopherItem);
    QCOMPARE(newItem->text(), QStringLiteral("&New Gopher Item..."));
    QCOMPARE(newItem->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(newItem->statusTip(), QStringLiteral("Manually specify a gopher item to fetch"));
    QCOMPARE(newItem->data().toInt(), int(Cmd::NewGopherItem));
    QCOMPARE(actions.action(Cmd::NewGopherItem), newItem);
    // Keys without a menu entry still reach the window.
    QCOMPARE(actions.action(Cmd::FileClose)->shortcut(), QKeySequence(Qt::Key_Escape));
    QCOMPARE(actions.action(Cmd::ContextHelp)->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    QCOMPARE(actions.action(Cmd::AddBookmark)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
    QVERIFY(owner.actions().contains(actions.action(Cmd::FileClose)));
}

void TestCommands::menuRefreshesOnShow()
{
    Chain chain;
    chain.document.takes = {Cmd::Reload};
    QWidget owner;
    CommandActions actions(chain.router, &owner);
    QMenu menu;
    menu.addAction(actions.action(Cmd::Reload));
    actions.watchMenu(&menu);
    QVERIFY(actions.action(Cmd::Reload)->isEnabled());   // never asked yet
    chain.document.answer.enabled = false;
    emit menu.aboutToShow();
    QVERIFY(!actions.action(Cmd::Reload)->isEnabled());
    chain.document.answer.enabled = true;
    emit menu.aboutToShow();
    QVERIFY(actions.action(Cmd::Reload)->isEnabled());
}

void TestCommands::disabledCommandIsNotRun()
{
    Chain chain;
    chain.document.takes = {Cmd::Reload};
    QWidget owner;
    CommandActions actions(chain.router, &owner);
    QAction *reload = actions.action(Cmd::Reload);
    reload->trigger();
    QCOMPARE(chain.document.runs, 1);
    // The action still looks enabled, but the state has changed since.
    chain.document.answer.enabled = false;
    reload->trigger();
    QCOMPARE(chain.document.runs, 1);
    QVERIFY(!reload->isEnabled());
}

void TestCommands::everyMenuAndToolbarCommandHasTextAndPrompt()
{
    for (const MenuRow &row : mainMenuRows()) {
        if (row.command == 0)
            continue;
        QVERIFY2(!menuText(row.command).isEmpty(), qPrintable(QString::number(row.command)));
        QVERIFY2(!stringText(row.command).isEmpty(), qPrintable(QString::number(row.command)));
    }
    QCOMPARE(toolbarCommands().size(), 25);
    for (int id : toolbarCommands())
        QVERIFY2(id == 0 || !stringText(id).isEmpty(), qPrintable(QString::number(id)));
    QCOMPARE(stringText(Str::Ready), QStringLiteral("Tarnwick is ready ... press F1 for help"));
    QCOMPARE(stringText(Str::AppName), QStringLiteral("Tarnwick 1.2"));
    QCOMPARE(stringText(57344), QStringLiteral("Tarnwick 1.2"));
    // The menu shows the first; Ctrl+Q is the desktop's usual key for it.
    QCOMPARE(commandShortcuts(Cmd::AppExit), (QStringList{"Alt+F4", "Ctrl+Q"}));
}

void TestCommands::promptFollowsMenuHighlight()
{
    Chain chain;
    chain.main.takes = {Cmd::Find, Cmd::FindAgain};
    QMainWindow window;
    CommandActions actions(chain.router, &window);
    StatusPrompts prompts(window.statusBar());
    QMenu *edit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(actions.action(Cmd::Find));
    edit->addAction(actions.action(Cmd::FindAgain));
    prompts.watchMenu(edit);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(prompts.currentText(), stringText(Str::Ready));

    edit->popup(window.mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(edit));
    edit->setActiveAction(actions.action(Cmd::FindAgain));
    QCOMPARE(prompts.currentText(), QStringLiteral("Search again for text in the current window"));
    // Qt's own empty status tip on leaving an entry must not blank the pane.
    QStatusTipEvent clear{QString()};
    QCoreApplication::sendEvent(&window, &clear);
    QCOMPARE(prompts.currentText(), QStringLiteral("Search again for text in the current window"));

    edit->hide();
    QTRY_COMPARE(prompts.currentText(), stringText(Str::Ready));
    prompts.showText(QStringLiteral("Restoring window"));
    QCOMPARE(prompts.currentText(), QStringLiteral("Restoring window"));
}

void TestCommands::promptFollowsToolbarHover()
{
    Chain chain;
    QMainWindow window;
    CommandActions actions(chain.router, &window);
    StatusPrompts prompts(window.statusBar());
    QToolBar *bar = window.addToolBar(QStringLiteral("Main"));
    prompts.watchToolBar(bar);
    bar->addAction(actions.action(Cmd::CancelAll));   // added after watching
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(actions.action(Cmd::CancelAll)));
    QVERIFY(button);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(button, &enter);
    QCOMPARE(prompts.currentText(), QStringLiteral("Cancel all network activity currently in progress"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    QCOMPARE(prompts.currentText(), stringText(Str::Ready));
}

void TestCommands::contextHelpTextHolds()
{
    Chain chain;
    QMainWindow window;
    CommandActions actions(chain.router, &window);
    StatusPrompts prompts(window.statusBar());
    prompts.setContextHelpMode(true);
    QCOMPARE(prompts.currentText(), QStringLiteral("Select an object on which to get Help"));
    prompts.showPrompt(actions.action(Cmd::Find));
    QCOMPARE(prompts.currentText(), QStringLiteral("Select an object on which to get Help"));
    prompts.setContextHelpMode(false);
    QCOMPARE(prompts.currentText(), stringText(Str::Ready));
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
