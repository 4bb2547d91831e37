#pragma once
// The single top-level window: the multi-document area that holds every
// document window, the menu, the toolbar and the status bar, and the
// commands that belong to no one document.
#include <QMainWindow>
#include <memory>

#include "core/commandtarget.h"

class CommandActions;
class CommandRouter;
class HelpViewer;
class QMdiArea;
class Services;
class StatusPrompts;

class CMainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    // app: the last target of the command chain.
    CMainFrame(Services &services, HelpViewer *help, CommandTarget *app, QWidget *parent = nullptr);
    ~CMainFrame() override;

    QMdiArea *mdiArea() const { return m_mdi; }
    StatusPrompts &statusPrompts() const { return *m_prompts; }
    CommandActions &commandActions() const { return *m_actions; }

    // The main window's own status pane.
    void statusText(const QString &text);

    bool onCommand(int id) override;
    bool onUpdateCommand(int id, CommandState &state) override;

private:
    void buildMenus();
    void buildToolBar();

    Services &m_services;
    HelpViewer *m_help;
    CommandTarget *m_app;
    QMdiArea *m_mdi;
    std::unique_ptr<CommandRouter> m_router;
    CommandActions *m_actions = nullptr;
    StatusPrompts *m_prompts = nullptr;
    QToolBar *m_toolBar = nullptr;
};
