#include "toolkit/commandrouter.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "resources/stringtable.h"
#include "toolkit/childframe.h"

bool CommandRouter::dispatch(int id) const
{
    if (!m_chain)
        return false;
    for (CommandTarget *target : m_chain()) {
        if (target && target->onCommand(id))
            return true;
    }
    return false;
}

CommandState CommandRouter::update(int id) const
{
    if (m_chain) {
        for (CommandTarget *target : m_chain()) {
            CommandState state;
            if (target && target->onUpdateCommand(id, state))
                return state;
        }
    }
    CommandState none;
    none.enabled = false;
    return none;
}

QList<CommandTarget *> currentFrameTargets(const QMdiArea *area)
{
    // currentSubWindow, unlike activeSubWindow, stays set while another
    // application has the focus, so commands keep their state.
    auto *frame = area ? qobject_cast<ChildFrameBase *>(area->currentSubWindow()) : nullptr;
    return frame ? frame->commandTargets() : QList<CommandTarget *>{};
}

namespace {

QString menuLabel(int id)
{
    const QString text = menuText(id);
    return text.left(text.indexOf(QLatin1Char('\t')));
}

bool onToolbar(const QAction *action)
{
    for (QObject *object : action->associatedObjects()) {
        if (qobject_cast<QToolBar *>(object) || qobject_cast<QToolButton *>(object))
            return true;
    }
    return false;
}

} // namespace

CommandActions::CommandActions(const CommandRouter &router, QWidget *owner, QObject *parent)
    : QObject(parent), m_router(router), m_owner(owner)
{
}

QAction *CommandActions::action(int id)
{
    if (QAction *existing = m_actions.value(id))
        return existing;
    auto *action = new QAction(menuLabel(id), this);
    action->setData(id);
    action->setStatusTip(stringText(id));
    QList<QKeySequence> keys;
    for (const QString &key : commandShortcuts(id))
        keys.append(QKeySequence::fromString(key, QKeySequence::PortableText));
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, [this, id] { run(id); });
    if (m_owner)
        m_owner->addAction(action);
    m_actions.insert(id, action);
    return action;
}

void CommandActions::run(int id)
{
    // A shortcut may fire on a state that is up to one refresh old.
    if (!m_router.update(id).enabled) {
        updateAction(m_actions.value(id));
        return;
    }
    m_router.dispatch(id);
    // The command may have changed every state; once, when it has returned.
    QTimer::singleShot(0, this, &CommandActions::updateAll);
}

void CommandActions::updateAction(QAction *action)
{
    if (!action)
        return;
    const int id = action->data().toInt();
    const CommandState state = m_router.update(id);
    action->setEnabled(state.enabled);
    action->setCheckable(state.checkable);
    action->setChecked(state.checkable && state.checked);
    const QString text = state.text.isEmpty() ? menuLabel(id) : state.text;
    if (action->text() != text)
        action->setText(text);
}

void CommandActions::updateAll()
{
    for (QAction *action : std::as_const(m_actions))
        updateAction(action);
}

void CommandActions::updateToolbarActions()
{
    for (QAction *action : std::as_const(m_actions)) {
        if (onToolbar(action))
            updateAction(action);
    }
}

void CommandActions::watchMenu(QMenu *menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction *action : menu->actions()) {
            if (m_actions.value(action->data().toInt()) == action)
                updateAction(action);
        }
    });
}

void CommandActions::startAutoUpdate(QMdiArea *area, int intervalMs)
{
    if (area)
        connect(area, &QMdiArea::subWindowActivated, this, &CommandActions::updateAll);
    if (qApp)
        connect(qApp, &QApplication::focusChanged, this, &CommandActions::updateAll);
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, [this] {
            if (QGuiApplication::applicationState() == Qt::ApplicationActive)
                updateToolbarActions();
        });
    }
    m_timer->start(intervalMs);
}
