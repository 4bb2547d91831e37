#pragma once
// Command routing: a command goes to the first target of the current chain
// (active view, its document, its frame, the main window, the application)
// that takes it, and its menu state comes from the first target whose
// update handler answers.
//
// A target that handles a command must also answer its update: a command
// no update handler claims is disabled, so that a menu never offers a
// command that nothing would run.
#include <QList>
#include <QObject>
#include <QHash>
#include <functional>

#include "core/commandtarget.h"

class QAction;
class QMdiArea;
class QMenu;
class QTimer;
class QWidget;

class CommandRouter {
public:
    using Chain = std::function<QList<CommandTarget *>()>;
    explicit CommandRouter(Chain chain) : m_chain(std::move(chain)) {}

    // True when a target took the command.
    bool dispatch(int id) const;
    // The state of the first target that answers; disabled when none does.
    CommandState update(int id) const;

private:
    Chain m_chain;
};

// The targets of the MDI area's current child frame (view, document,
// frame), or none; the start of the main window's chain.
QList<CommandTarget *> currentFrameTargets(const QMdiArea *area);

// One QAction per command, with the menu text, shortcuts and status prompt
// of the resources, run through the router.
//
// States are refreshed when a menu is about to show (for its entries), when
// the focus moves or another child window becomes active (everything), and
// every 250 ms for the actions on toolbars while the application is active:
// transfers end and selections change without any of those events, and a
// toolbar shows its buttons all the time. Asking a handful of update
// handlers four times a second costs nothing measurable; a zero-interval
// timer would keep the processor busy.
class CommandActions : public QObject {
    Q_OBJECT
public:
    // Actions are added to owner so that their shortcuts work in its window
    // even for commands without a menu entry.
    CommandActions(const CommandRouter &router, QWidget *owner, QObject *parent = nullptr);

    // The action of the command, created on first use. Its data() holds
    // the command id.
    QAction *action(int id);
    QList<QAction *> actions() const { return m_actions.values(); }

    void updateAction(QAction *action);
    void updateAll();
    void updateToolbarActions();

    // Refresh the menu's entries each time it is about to show.
    void watchMenu(QMenu *menu);
    // Start the refreshes that keep toolbars and shortcuts current; area
    // may be null.
    void startAutoUpdate(QMdiArea *area, int intervalMs = 250);

private:
    void run(int id);

    const CommandRouter &m_router;
    QWidget *m_owner;
    QHash<int, QAction *> m_actions;
    QTimer *m_timer = nullptr;
};
