#include "app/windowlistmenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace {
QString titleOf(const QMdiSubWindow *window)
{
    const QString title = window->windowTitle();
    return title.isEmpty() ? QCoreApplication::translate("WindowListMenu", "(untitled)") : title;
}
}

WindowListMenu::WindowListMenu(QMenu *menu, QMdiArea *area) : QObject(menu), m_menu(menu), m_area(area)
{
    connect(menu, &QMenu::aboutToShow, this, &WindowListMenu::rebuild);
}

void WindowListMenu::rebuild()
{
    qDeleteAll(m_entries);
    m_entries.clear();
    const QList<QMdiSubWindow *> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_entries.append(m_menu->addSeparator());
    const QMdiSubWindow *current = m_area->currentSubWindow();
    for (int i = 0; i < windows.size() && i < MaxListed; ++i) {
        QMdiSubWindow *window = windows[i];
        // An '&' in a title is the title's, not a mnemonic.
        QAction *entry = m_menu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(titleOf(window).replace(QLatin1Char('&'), QLatin1String("&&"))));
        entry->setCheckable(true);
        entry->setChecked(window == current);
        entry->setStatusTip(tr("Activate this window"));
        const QPointer<QMdiSubWindow> target(window);
        connect(entry, &QAction::triggered, this, [this, target] {
            if (target)
                activate(target);
        });
        m_entries.append(entry);
    }
    if (windows.size() > MaxListed) {
        QAction *more = m_menu->addAction(tr("&More Windows..."));
        more->setStatusTip(tr("List every open window"));
        connect(more, &QAction::triggered, this, &WindowListMenu::chooseFromAll);
        m_entries.append(more);
    }
}

void WindowListMenu::activate(QMdiSubWindow *window)
{
    if (window->isMinimized())
        window->showNormal();
    m_area->setActiveSubWindow(window);
}

void WindowListMenu::chooseFromAll()
{
    const QList<QMdiSubWindow *> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    QStringList titles;
    int currentRow = 0;
    for (int i = 0; i < windows.size(); ++i) {
        titles.append(QStringLiteral("%1 %2").arg(i + 1).arg(titleOf(windows[i])));
        if (windows[i] == m_area->currentSubWindow())
            currentRow = i;
    }
    QList<QPointer<QMdiSubWindow>> targets(windows.begin(), windows.end());
    bool ok = false;
    const QString chosen = QInputDialog::getItem(m_area->window(), tr("Select Window"),
                                                 tr("&Windows:"), titles, currentRow, false, &ok);
    const qsizetype row = titles.indexOf(chosen);
    // Windows may have closed while the list was up.
    if (ok && row >= 0 && targets[row])
        activate(targets[row]);
}
