#pragma once
// The numbered list of open windows at the end of the Window menu, as
// multi-document programs keep it: "&1 title" and on, the active window
// checked; choosing one brings it forward, restored when minimized. Past
// nine, "More Windows..." lists them all.
#include <QList>
#include <QObject>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

class WindowListMenu : public QObject {
    Q_OBJECT
public:
    // Lives as long as menu; rebuilt each time the menu is about to show.
    WindowListMenu(QMenu *menu, QMdiArea *area);

    static constexpr int MaxListed = 9;

    // The entries as the menu shows them now (for the tests as well).
    QList<QAction *> entries() const { return m_entries; }
    void rebuild();

private:
    void activate(QMdiSubWindow *window);
    void chooseFromAll();

    QMenu *m_menu;
    QMdiArea *m_area;
    QList<QAction *> m_entries;
};
