#include "app/mainframe.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>

#include "core/commandids.h"
#include "core/tarnwickdoc.h"
#include "core/services.h"
#include "core/transactionengine.h"
#include "resources/stringtable.h"
#include "toolkit/childframe.h"
#include "toolkit/commandrouter.h"
#include "toolkit/helpviewer.h"
#include "toolkit/statusprompts.h"

CMainFrame::CMainFrame(Services &services, HelpViewer *help, CommandTarget *app, QWidget *parent)
    : QMainWindow(parent), m_services(services), m_help(help), m_app(app), m_mdi(new QMdiArea(this))
{
    setWindowTitle(stringText(Str::AppName));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);

    m_router = std::make_unique<CommandRouter>([this] {
        QList<CommandTarget *> chain = currentFrameTargets(m_mdi);
        chain.append(this);
        if (m_app)
            chain.append(m_app);
        return chain;
    });
    m_actions = new CommandActions(*m_router, this, this);
    m_prompts = new StatusPrompts(statusBar(), this);
    buildMenus();
    buildToolBar();
    m_actions->startAutoUpdate(m_mdi);
    m_actions->updateAll();
    if (m_help)
        connect(m_help, &HelpViewer::contextHelpChanged, m_prompts, &StatusPrompts::setContextHelpMode);
    m_prompts->showReady();
}

CMainFrame::~CMainFrame()
{
    // Document windows go while the window table and the router still
    // exist: their documents leave the table as they close.
    for (QMdiSubWindow *window : m_mdi->subWindowList())
        delete window;
}

void CMainFrame::buildMenus()
{
    // Rows name their menu by path ("&Configure/&Fonts"); a command of 0 is
    // a separator.
    QHash<QString, QMenu *> menus;
    std::function<QMenu *(const QString &)> menuFor = [&](const QString &path) -> QMenu * {
        if (QMenu *m = menus.value(path))
            return m;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        QMenu *m = slash < 0 ? menuBar()->addMenu(path) : menuFor(path.left(slash))->addMenu(path.mid(slash + 1));
        m_actions->watchMenu(m);
        m_prompts->watchMenu(m);
        menus.insert(path, m);
        return m;
    };
    for (const MenuRow &row : mainMenuRows()) {
        QMenu *m = menuFor(row.menu);
        if (row.command == 0)
            m->addSeparator();
        else
            m->addAction(m_actions->action(row.command));
    }
    // Commands without a menu entry still need their keys.
    for (int id : {int(Cmd::FileClose), int(Cmd::Help), int(Cmd::NextPane), int(Cmd::PrevPane)})
        addAction(m_actions->action(id));
}

void CMainFrame::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("toolbar"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(16, 15));
    for (int id : toolbarCommands()) {
        if (id == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(m_actions->action(id));
    }
    m_prompts->watchToolBar(m_toolBar);
}

void CMainFrame::statusText(const QString &text)
{
    m_prompts->showText(text);
    emit statusTextShown(text);
}

void CMainFrame::addWindow(const QByteArray &url, CTarnwickDoc *doc)
{
    if (!url.isEmpty() && doc)
        m_windows.insert(url, doc);
}

void CMainFrame::removeWindow(const QByteArray &url, CTarnwickDoc *doc)
{
    const auto it = m_windows.constFind(url);
    if (it != m_windows.cend() && it.value() == doc)
        m_windows.erase(it);
}

CTarnwickDoc *CMainFrame::findWindow(const QByteArray &url) const { return m_windows.value(url); }

bool CMainFrame::activateWindow(const QByteArray &url)
{
    ChildFrameBase *frame = frameOf(findWindow(url));
    if (!frame)
        return false;
    if (frame->isMinimized())
        frame->showNormal();
    m_mdi->setActiveSubWindow(frame);
    statusText(QStringLiteral("Restored window"));
    return true;
}

ChildFrameBase *CMainFrame::frameOf(const CDocument *doc) const
{
    return doc ? ChildFrameBase::frameOf(doc, m_mdi->subWindowList()) : nullptr;
}

void CMainFrame::adoptFrame(ChildFrameBase *frame)
{
    frame->setStatusForwarder([this](const QString &text) { statusText(text); });
    connect(frame, &ChildFrameBase::closingDocument, this, &CMainFrame::forgetDocument);
}

void CMainFrame::forgetDocument(CDocument *doc)
{
    // By document rather than by URL: the document may have entered the
    // table under a URL it no longer reports.
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (it.value() == doc)
            it = m_windows.erase(it);
        else
            ++it;
    }
}

void CMainFrame::closeDocumentLater(CDocument *doc)
{
    if (ChildFrameBase *frame = frameOf(doc))
        QMetaObject::invokeMethod(frame, [frame] { frame->close(); }, Qt::QueuedConnection);
}

bool CMainFrame::onCommand(int id)
{
    switch (id) {
    case Cmd::AppExit:
        close();
        return true;
    case Cmd::WindowCascade:
        m_mdi->cascadeSubWindows();
        return true;
    case Cmd::WindowTile:
        m_mdi->tileSubWindows();
        return true;
    case Cmd::WindowArrange:
        // Minimized windows line up along the bottom when tiled again.
        for (QMdiSubWindow *w : m_mdi->subWindowList())
            if (w->isMinimized())
                w->showMinimized();
        return true;
    case Cmd::ViewToolbar:
        m_toolBar->setVisible(!m_toolBar->isVisible());
        return true;
    case Cmd::ViewStatusBar:
        statusBar()->setVisible(!statusBar()->isVisible());
        return true;
    case Cmd::HelpIndex:
    case Cmd::HelpUsing:
        if (m_help)
            m_help->showTopic(0);
        return true;
    case Cmd::Help:
        if (m_help)
            m_help->showHelpFor(focusWidget() ? focusWidget() : this);
        return true;
    case Cmd::ContextHelp:
        if (m_help)
            m_help->beginContextHelp();
        return true;
    case Cmd::AppAbout:
        QMessageBox::about(this, QStringLiteral("About Tarnwick"),
                           QStringLiteral("<b>Tarnwick 1.2</b><p>A client for Gopher and Gopher+ servers.</p>"));
        return true;
    case Cmd::CancelAll:
        m_services.transactions().cancelAll();
        return true;
    default:
        return false;
    }
}

bool CMainFrame::onUpdateCommand(int id, CommandState &state)
{
    switch (id) {
    case Cmd::AppExit:
    case Cmd::AppAbout:
    case Cmd::HelpIndex:
    case Cmd::HelpUsing:
    case Cmd::Help:
    case Cmd::ContextHelp:
        state.enabled = true;
        return true;
    case Cmd::WindowCascade:
    case Cmd::WindowTile:
    case Cmd::WindowArrange:
        state.enabled = !m_mdi->subWindowList().isEmpty();
        return true;
    case Cmd::ViewToolbar:
        state.checkable = true;
        state.checked = m_toolBar->isVisible();
        return true;
    case Cmd::ViewStatusBar:
        state.checkable = true;
        state.checked = statusBar()->isVisible();
        return true;
    case Cmd::CancelAll:
        state.enabled = m_services.transactions().anyBusy();
        return true;
    default:
        return false;
    }
}
