#include "toolkit/statusprompts.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "resources/stringtable.h"

namespace {
constexpr int readyText = 57345;
constexpr int contextHelpText = 57346;
}

StatusPrompts::StatusPrompts(QStatusBar *bar, QObject *parent) : QObject(parent), m_bar(bar)
{
    if (bar && bar->window())
        bar->window()->installEventFilter(this);
    showReady();
}

QString StatusPrompts::promptFor(const QAction *action)
{
    if (!action)
        return {};
    const int id = action->data().toInt();
    const QString prompt = id ? stringText(id) : QString();
    return prompt.isEmpty() ? action->statusTip() : prompt;
}

void StatusPrompts::watchMenu(QMenu *menu)
{
    connect(menu, &QMenu::hovered, this, [this](QAction *action) { showPrompt(action); });
    // The next menu of the bar may already be opening; wait for it.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, &StatusPrompts::readyUnlessMenuOpen);
    });
}

void StatusPrompts::watchToolBar(QToolBar *toolBar)
{
    toolBar->installEventFilter(this);
    for (QToolButton *button : toolBar->findChildren<QToolButton *>())
        button->installEventFilter(this);
}

void StatusPrompts::showPrompt(const QAction *action)
{
    const QString prompt = promptFor(action);
    if (prompt.isEmpty())
        showReady();
    else
        show(prompt);
}

void StatusPrompts::showReady()
{
    show(stringText(readyText));
}

void StatusPrompts::showText(const QString &text)
{
    if (m_bar)
        m_bar->showMessage(text);
}

void StatusPrompts::setContextHelpMode(bool active)
{
    m_contextHelp = active;
    if (m_bar)
        m_bar->showMessage(stringText(active ? contextHelpText : readyText));
}

QString StatusPrompts::currentText() const
{
    return m_bar ? m_bar->currentMessage() : QString();
}

void StatusPrompts::show(const QString &text)
{
    // The mode's own text stays until the mode ends.
    if (m_bar && !m_contextHelp)
        m_bar->showMessage(text);
}

void StatusPrompts::readyUnlessMenuOpen()
{
    if (!qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        showReady();
}

bool StatusPrompts::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::StatusTip:
        // Qt clears the bar with an empty tip when a highlight ends; the
        // pane shows the ready text instead of nothing.
        if (m_bar && watched == m_bar->window()) {
            const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
            if (tip.isEmpty())
                readyUnlessMenuOpen();
            else
                show(tip);
            return true;
        }
        break;
    case QEvent::Enter:
        if (auto *button = qobject_cast<QToolButton *>(watched); button && button->defaultAction())
            showPrompt(button->defaultAction());
        break;
    case QEvent::Leave:
        if (qobject_cast<QToolButton *>(watched))
            showReady();
        break;
    case QEvent::ChildPolished:
        // Buttons of actions added to the toolbar later.
        if (qobject_cast<QToolBar *>(watched)) {
            if (auto *button = qobject_cast<QToolButton *>(static_cast<QChildEvent *>(event)->child()))
                button->installEventFilter(this);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
