#pragma once
// The single top-level window: the multi-document area that holds every
// document window, the menu, the toolbar and the status bar, and the
// commands that belong to no one document.
#include <QByteArray>
#include <QHash>
#include <QMainWindow>
#include <memory>

#include "core/commandtarget.h"

class CDocument;
class CTarnwickDoc;
class ChildFrameBase;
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

    // The window table: URL of each open network window -> its document.
    // An empty URL is never entered; a removal only takes out the entry
    // when it still names that document.
    void addWindow(const QByteArray &url, CTarnwickDoc *doc);
    void removeWindow(const QByteArray &url, CTarnwickDoc *doc);
    CTarnwickDoc *findWindow(const QByteArray &url) const;
    // Makes the window active, restoring it when minimized; false when no
    // window has the URL.
    bool activateWindow(const QByteArray &url);

    // A new document window: its status texts and its leaving the table.
    void adoptFrame(ChildFrameBase *frame);
    ChildFrameBase *frameOf(const CDocument *doc) const;
    // Closes the document's window at the next event-loop pass: callers are
    // often inside a network step of that very document.
    void closeDocumentLater(CDocument *doc);

    bool onCommand(int id) override;
    bool onUpdateCommand(int id, CommandState &state) override;

signals:
    // Every text the status pane was given, in order.
    void statusTextShown(const QString &text);

private:
    void forgetDocument(CDocument *doc);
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
    QHash<QByteArray, CTarnwickDoc *> m_windows;
};
