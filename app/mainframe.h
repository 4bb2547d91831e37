#pragma once
// The single top-level window: the multi-document area that holds every
// document window, the menu, the toolbar and the status bar, and the
// commands that belong to no one document.
#include <QByteArray>
#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/finddialog.h"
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
class QLabel;
class QToolBar;
class CFindDialog;
class CBookmarkStore;
struct WindowPlacement;
class AddressField;
class WindowListMenu;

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

    // The document of the active child window, if it is a network one.
    CTarnwickDoc *activeDocument() const;

    // Placement: restored before the first show (showCommand: how the
    // program was asked to start), saved when the window closes.
    void restorePlacement(unsigned startupShowCommand);
    void savePlacement();
    // The desktop the placement is checked against (tests narrow it).
    void setDesktopForTesting(const QRect &desktop) { m_desktop = desktop; }

    // Child windows maximize themselves on activation while this says so.
    void setAlwaysMaximized(std::function<bool()> alwaysMaximized) { m_alwaysMaximized = std::move(alwaysMaximized); }

    // The categories of bookmarks, read when the window is made.
    CBookmarkStore &bookmarkStore() const { return *m_bookmarks; }

    // The find dialog while it is open.
    CFindDialog *findDialog() const { return m_findDialog; }
    const FindOptions &lastFind() const { return m_lastFind; }

    AddressField *addressField() const { return m_address; }
    WindowListMenu *windowList() const { return m_windowList; }

signals:
    // Every text the status pane was given, in order.
    void statusTextShown(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void forgetDocument(CDocument *doc);
    void openFindDialog();
    void runFind(const FindOptions &options);
    void buildIndicators();
    QRect desktop() const;
    void buildMenus();
    void buildToolBar();
    // The title names the active document. It is computed once the area
    // and its windows have settled (m_titleTimer), since a maximized window
    // renames this one too.
    void updateTitle();

    Services &m_services;
    HelpViewer *m_help;
    CommandTarget *m_app;
    QMdiArea *m_mdi;
    std::unique_ptr<CommandRouter> m_router;
    CommandActions *m_actions = nullptr;
    StatusPrompts *m_prompts = nullptr;
    QToolBar *m_toolBar = nullptr;
    QHash<QByteArray, CTarnwickDoc *> m_windows;
    std::unique_ptr<CBookmarkStore> m_bookmarks;
    CFindDialog *m_findDialog = nullptr;
    FindOptions m_lastFind;
    std::function<bool()> m_alwaysMaximized;
    QRect m_desktop;
    QLabel *m_capsIndicator = nullptr;
    QLabel *m_numIndicator = nullptr;
    QLabel *m_scrollIndicator = nullptr;
    bool m_capsOn = false, m_numOn = false, m_scrollOn = false;
    QTimer m_titleTimer;
    QToolBar *m_addressBar = nullptr;
    AddressField *m_address = nullptr;
    WindowListMenu *m_windowList = nullptr;
    void openAddress(const QByteArray &url, const QString &typed);
};
