#include "app/mainframe.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <functional>

#include "app/addressfield.h"
#include "app/fetchitemdialog.h"
#include "app/windowlistmenu.h"
#include "core/bookmark.h"
#include "core/itemurl.h"
#include "app/gophermdichild.h"
#include "app/windowplacement.h"
#include "bookmarks/model/bookmarkstore.h"
#include "bookmarks/view/bookmarkeditor.h"
#include "bookmarks/view/categorydialog.h"
#include "bookmarks/view/quickfetchdialog.h"
#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/text.h"
#include "documents/view/winsockinfodialog.h"
#include "platform/sockets.h"
#include "toolkit/toolbarpictures.h"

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

    m_bookmarks = std::make_unique<CBookmarkStore>(m_services);
    m_bookmarks->setCategoryChooser([this] {
        return CCategoryDialog::run(m_services, *m_bookmarks, CCategoryDialog::Mode::Save, this);
    });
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
    buildIndicators();
    m_titleTimer.setSingleShot(true);
    m_titleTimer.setInterval(0);
    connect(&m_titleTimer, &QTimer::timeout, this, &CMainFrame::updateTitle);
    // The timer is the receiver: the area and its windows still send while
    // this window is being torn down, after the timer is gone.
    connect(m_mdi, &QMdiArea::subWindowActivated, &m_titleTimer, qOverload<>(&QTimer::start));
    m_actions->startAutoUpdate(m_mdi);
    m_actions->updateAll();
    if (m_help)
        connect(m_help, &HelpViewer::contextHelpChanged, m_prompts, &StatusPrompts::setContextHelpMode);
    m_prompts->showReady();
}

CMainFrame::~CMainFrame()
{
    // Document windows go while the window table and the router still
    // exist: their documents leave the table as they close. A window that
    // was closed but whose deletion is still pending is no longer listed
    // by the area, so the area's children are asked.
    for (ChildFrameBase *window : m_mdi->findChildren<ChildFrameBase *>())
        delete window;
    // Gone while this is still a main frame: its destroyed handler writes
    // to a member, which QWidget's deletion of children would do too late.
    delete m_findDialog;
    // QWidget's destructor hides an active window, which moves the focus,
    // after the router is gone: the actions must stop asking it.
    disconnect(qApp, nullptr, m_actions, nullptr);
    disconnect(m_mdi, nullptr, m_actions, nullptr);
}

void CMainFrame::updateTitle()
{
    const QString app = stringText(Str::AppName);
    const QMdiSubWindow *active = m_mdi->currentSubWindow();
    const QString document = active ? active->windowTitle() : QString();
    QString title = app;
    // A maximized window's title moves into ours in brackets, which the
    // area does itself for any title that does not hold it yet; writing it
    // so here keeps the two from appending to each other.
    if (!document.isEmpty())
        title += active->isMaximized() ? QStringLiteral(" - [%1]").arg(document) : QStringLiteral(" - ") + document;
    if (windowTitle() != title)
        setWindowTitle(title);
    const CTarnwickDoc *doc = activeDocument();
    m_address->showWindowUrl(doc ? doc->url() : QByteArray());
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
        const QString title = menuTitle(path);   // the path stays the English key
        QMenu *m = slash < 0 ? menuBar()->addMenu(title) : menuFor(path.left(slash))->addMenu(title);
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
    if (QMenu *window = menus.value(QStringLiteral("&Window")))
        m_windowList = new WindowListMenu(window, m_mdi);
}

void CMainFrame::buildToolBar()
{
    m_toolBar = addToolBar(tr("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("toolbar"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(16, 15));
    for (int id : toolbarCommands()) {
        if (id == 0)
            m_toolBar->addSeparator();
        else {
            QAction *action = m_actions->action(id);
            action->setIcon(ToolbarPictures::toolbarIcon(id));
            m_toolBar->addAction(action);
        }
    }
    m_prompts->watchToolBar(m_toolBar);

    // A row of its own, as a browser's location bar: beside 23 buttons it
    // would be pushed into the toolbar's overflow on a narrow window.
    addToolBarBreak();
    m_addressBar = addToolBar(tr("Address"));
    m_addressBar->setObjectName(QStringLiteral("addressbar"));
    m_addressBar->setMovable(false);
    auto *label = new QLabel(tr("&Address:"), m_addressBar);
    label->setContentsMargins(4, 0, 4, 0);
    m_address = new AddressField(m_addressBar);
    label->setBuddy(m_address);
    m_addressBar->addWidget(label);
    m_addressBar->addWidget(m_address);
    connect(m_address, &AddressField::openRequested, this, &CMainFrame::openAddress);

    // Not a command of the menu: a key of the main window's, whichever
    // window or form inside it has the focus.
    auto *focusAddress = new QAction(tr("Go to the address field"), this);
    focusAddress->setObjectName(QStringLiteral("focusAddress"));
    focusAddress->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::Key_F6)});
    connect(focusAddress, &QAction::triggered, this, [this] {
        // Hidden with the toolbar, it comes back to be typed into.
        m_addressBar->setVisible(true);
        m_address->focusForTyping();
    });
    addAction(focusAddress);
}

void CMainFrame::openAddress(const QByteArray &url, const QString &typed)
{
    CBookmark item;
    QString problem;
    if (url.isEmpty() || !parseUrl(url, item, &problem)) {
        if (problem.isEmpty())
            AddressField::urlFromAddress(typed, &problem);
        m_services.messageBox(tr("\"%1\" is not a Gopher address.\n").arg(typed)
                                  + (problem.isEmpty()
                                         ? tr("Type a gopher:// URL, or host[:port][/type/selector].")
                                         : problem),
                              MsgIcon::Exclamation, MsgButtons::Ok, 0);
        return;
    }
    m_services.openItem(item);
}

void CMainFrame::buildIndicators()
{
    // The lock keys' state cannot be read from the desktop portably; it
    // starts off and follows the presses of the keys.
    //: Status-bar indicator of the Caps Lock key; short
    const QString caps = tr("CAP");
    //: Status-bar indicator of the Num Lock key; short
    const QString num = tr("NUM");
    //: Status-bar indicator of the Scroll Lock key; short
    const QString scroll = tr("SCRL");
    const QString texts[] = {caps, num, scroll};
    int width = 0;
    for (const QString &text : texts)
        width = qMax(width, statusBar()->fontMetrics().horizontalAdvance(text));
    auto indicator = [this, width](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(width + 10);
        label->setEnabled(false);
        statusBar()->addPermanentWidget(label);
        return label;
    };
    m_capsIndicator = indicator(caps);
    m_numIndicator = indicator(num);
    m_scrollIndicator = indicator(scroll);
    qApp->installEventFilter(this);
}

bool CMainFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->isAutoRepeat()
        && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_CapsLock: m_capsIndicator->setEnabled(m_capsOn = !m_capsOn); break;
        case Qt::Key_NumLock: m_numIndicator->setEnabled(m_numOn = !m_numOn); break;
        case Qt::Key_ScrollLock: m_scrollIndicator->setEnabled(m_scrollOn = !m_scrollOn); break;
        default: break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

CTarnwickDoc *CMainFrame::activeDocument() const
{
    // The current window stays current while the find dialog or another
    // top-level window has the focus.
    auto *frame = qobject_cast<ChildFrameBase *>(m_mdi->currentSubWindow());
    return frame ? dynamic_cast<CTarnwickDoc *>(frame->document()) : nullptr;
}

void CMainFrame::openFindDialog()
{
    if (m_findDialog)
        return;
    m_findDialog = new CFindDialog(m_lastFind, this);
    connect(m_findDialog, &CFindDialog::findNext, this, &CMainFrame::runFind);
    connect(m_findDialog, &QObject::destroyed, this, [this] { m_findDialog = nullptr; });
    m_findDialog->show();
}

void CMainFrame::runFind(const FindOptions &options)
{
    m_lastFind = options;
    if (CTarnwickDoc *doc = activeDocument())
        doc->FindText(options.text, options.down, options.matchCase, options.wholeWord);
}

QRect CMainFrame::desktop() const
{
    if (m_desktop.isValid())
        return m_desktop;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void CMainFrame::restorePlacement(unsigned startupShowCommand)
{
    SettingsAccess settings(m_services.settings());
    const WindowPlacement p = WindowPlacement::forStartup(
        WindowPlacement::parse(settings.readText(Sect::Settings, Key::WindowPos)), desktop(), startupShowCommand);
    setGeometry(p.normal);
    switch (p.showCommand) {
    case ShowCommand::Minimized:
        setWindowState((p.flags & 2) ? (Qt::WindowMinimized | Qt::WindowMaximized) : Qt::WindowMinimized);
        break;
    case ShowCommand::Maximized:
        setWindowState(Qt::WindowMaximized);
        break;
    default:
        setWindowState(Qt::WindowNoState);
        break;
    }
}

void CMainFrame::savePlacement()
{
    WindowPlacement p;
    p.flags = isMaximized() ? 2 : 0;
    p.showCommand = isMinimized() ? ShowCommand::Minimized
                                  : (isMaximized() ? ShowCommand::Maximized : ShowCommand::Normal);
    p.normal = (isMaximized() || isMinimized()) && normalGeometry().isValid() ? normalGeometry() : geometry();
    SettingsAccess(m_services.settings()).writeText(Sect::Settings, Key::WindowPos, p.format());
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    savePlacement();
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The program is ending: the editor's unsaved changes go with it.
    m_bookmarks->closeEditor();
    // The program ends with this window: the help window has no parent, and
    // left open it would keep the program running with no way back.
    if (m_help)
        m_help->closeWindows();
    QList<QPointer<QWidget>> owned;
    for (QWidget *child : findChildren<QWidget *>())
        if (child->isWindow() && child->isVisible())
            owned.append(child);
    for (const QPointer<QWidget> &window : owned)
        if (window)
            window->close();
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
    statusText(tr("Restored window"));
    return true;
}

ChildFrameBase *CMainFrame::frameOf(const CDocument *doc) const
{
    return doc ? ChildFrameBase::frameOf(doc, m_mdi->subWindowList()) : nullptr;
}

void CMainFrame::adoptFrame(ChildFrameBase *frame)
{
    frame->setStatusForwarder([this](const QString &text) { statusText(text); });
    if (auto *child = qobject_cast<CGopherMDIChild *>(frame)) {
        child->setAlwaysMaximized([this] { return m_alwaysMaximized && m_alwaysMaximized(); });
        child->setOnActivated([this](ChildFrameBase *f) {
            if (auto *doc = dynamic_cast<CTarnwickDoc *>(f->document()))
                m_services.showItemInformation(doc->GetItem(), false);
        });
    }
    connect(frame, &ChildFrameBase::closingDocument, this, &CMainFrame::forgetDocument);
    connect(frame, &QWidget::windowTitleChanged, &m_titleTimer, qOverload<>(&QTimer::start));
    connect(frame, &QMdiSubWindow::windowStateChanged, &m_titleTimer, qOverload<>(&QTimer::start));
    connect(frame, &QObject::destroyed, &m_titleTimer, qOverload<>(&QTimer::start));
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
        m_addressBar->setVisible(m_toolBar->isVisible());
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
        QMessageBox::about(this, tr("About Tarnwick"),
                           tr("<b>Tarnwick 1.2</b><p>A client for Gopher and Gopher+ servers.</p>"));
        return true;
    case Cmd::CancelAll:
        m_services.transactions().cancelAll();
        return true;
    case Cmd::Cancel:
        if (CTarnwickDoc *doc = activeDocument())
            m_services.transactions().cancel(doc->transactionId());
        return true;
    case Cmd::Find:
        openFindDialog();
        return true;
    case Cmd::FindAgain:
        runFind(m_lastFind);
        return true;
    case Cmd::NewGopherItem:
        CFetchItemDialog::run(m_services, nullptr, this);
        return true;
    case Cmd::WinSockInfo:
        CWinSockInfoDialog::run(m_services.sockets().startupData(), m_services, this);
        return true;
    case Cmd::EditBookmarks:
        CBookmarkEditor::open(m_services, *m_bookmarks, this);
        return true;
    case Cmd::FetchBookmark:
        CQuickFetchDialog::run(m_services, *m_bookmarks, this);
        return true;
    case Cmd::Categories:
        CCategoryDialog::run(m_services, *m_bookmarks, CCategoryDialog::Mode::Select, this);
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
    case Cmd::Cancel: {
        const CTarnwickDoc *doc = activeDocument();
        state.enabled = doc && doc->isBusy();
        return true;
    }
    case Cmd::Find: {
        const CTarnwickDoc *doc = activeDocument();
        state.enabled = doc && doc->CanFind();
        return true;
    }
    case Cmd::FindAgain: {
        const CTarnwickDoc *doc = activeDocument();
        state.enabled = !m_lastFind.text.isEmpty() && doc && doc->CanFind();
        return true;
    }
    case Cmd::NewGopherItem:
    case Cmd::WinSockInfo:
    case Cmd::Categories:
        state.enabled = true;
        return true;
    case Cmd::EditBookmarks:
    case Cmd::FetchBookmark:
        state.enabled = m_bookmarks->categoryCount() > 0;
        return true;
    default:
        return false;
    }
}
