#pragma once
// The message pane of a status bar: the prompt of the highlighted menu
// entry or toolbar button, the ready text when nothing is highlighted, the
// context-help text while that mode runs, and status texts in between.
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QStatusBar;
class QToolBar;

class StatusPrompts : public QObject {
    Q_OBJECT
public:
    // Listens to the status-tip events of the bar's window too, which is
    // how Qt reports highlighted entries of its menus and toolbars.
    explicit StatusPrompts(QStatusBar *bar, QObject *parent = nullptr);

    // The prompt of an action: the string of its command id (data()),
    // else its status tip.
    static QString promptFor(const QAction *action);

    void watchMenu(QMenu *menu);
    void watchToolBar(QToolBar *toolBar);

    void showPrompt(const QAction *action);
    void showReady();
    // A status text from a document or the main window; it stays until the
    // next highlight.
    void showText(const QString &text);
    void setContextHelpMode(bool active);

    QString currentText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(const QString &text);
    void readyUnlessMenuOpen();

    QPointer<QStatusBar> m_bar;
    bool m_contextHelp = false;
};
