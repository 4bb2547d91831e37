#include "toolkit/helpviewer.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <utility>

#include "resources/helptopictitles.h"
#include "resources/stringtable.h"

namespace {

const char topicScheme[] = "topic";

int commandOf(const QAction *action)
{
    return action ? action->data().toInt() : 0;
}

} // namespace

HelpViewer::HelpViewer(const QString &helpFilePath, QObject *parent)
    : QObject(parent), m_path(helpFilePath)
{
    if (qApp) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *) {
            if (m_contextHelp)
                m_focusBeforeClick = old;
        });
    }
}

HelpViewer::~HelpViewer()
{
    if (m_contextHelp)
        QApplication::restoreOverrideCursor();
}

const HelpFile &HelpViewer::file() const
{
    if (!std::exchange(m_read, true))
        m_loaded = m_file.load(m_path);
    return m_file;
}

QTextBrowser *HelpViewer::window() const
{
    return m_lastWindow.data();
}

QTextBrowser *HelpViewer::windowForNow()
{
    QTextBrowser *browser = nullptr;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && (!m_window || !m_window->isAncestorOf(modal))) {
        if (!m_modalWindow || m_modalWindow->parentWidget() != modal) {
            m_modalWindow = new QTextBrowser(modal);
            m_modalWindow->setWindowFlags(Qt::Window);
        }
        browser = m_modalWindow;
    } else {
        if (!m_window)
            m_window = std::make_unique<QTextBrowser>();
        browser = m_window.get();
    }
    if (browser->property("helpViewerReady").isNull()) {
        browser->setProperty("helpViewerReady", true);
        browser->setOpenLinks(false);
        browser->resize(480, 360);
        // A help window is read and put away, as a message box is.
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), browser);
        connect(escape, &QShortcut::activated, browser, &QWidget::close);
        connect(browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
            if (url.scheme() == QLatin1String(topicScheme))
                showTopic(url.path().toInt());
        });
    }
    return browser;
}

QString HelpViewer::topicHtml(int helpContext, int *shown) const
{
    const HelpFile &help = file();
    const HelpTopic *topic = helpContext ? help.topic(helpContext) : nullptr;
    QString html;
    if (!m_loaded) {
        *shown = 0;
        return QStringLiteral("<p>%1</p>").arg(tr("The help file %1 could not be read.").arg(m_path).toHtmlEscaped());
    }
    const bool index = topic == nullptr;
    if (index)
        topic = help.topic(0);
    *shown = index ? 0 : helpContext;
    if (topic) {
        html += QStringLiteral("<h3>%1</h3>").arg(helpTopicTitle(topic->title).toHtmlEscaped());
        for (const QString &paragraph : topic->paragraphs)
            html += QStringLiteral("<p>%1</p>").arg(paragraph.toHtmlEscaped());
    }
    if (index) {
        html += QStringLiteral("<ul>");
        for (const HelpTopic &t : help.topics()) {
            if (t.context != 0)
                html += QStringLiteral("<li><a href=\"%1:%2\">%3</a></li>")
                            .arg(QLatin1String(topicScheme))
                            .arg(t.context)
                            .arg(helpTopicTitle(t.title).toHtmlEscaped());
        }
        html += QStringLiteral("</ul>");
    } else {
        //: The link from a help topic back to the list of topics
        html += QStringLiteral("<p><a href=\"%1:0\">%2</a></p>")
                    .arg(QLatin1String(topicScheme), tr("Index").toHtmlEscaped());
    }
    return html;
}

void HelpViewer::showTopic(int helpContext)
{
    QTextBrowser *browser = windowForNow();
    browser->setHtml(topicHtml(helpContext, &m_shownContext));
    const HelpTopic *topic = m_file.topic(m_shownContext);
    const QString app = stringText(3);
    if (topic && m_shownContext)
        //: %1 is the program's name and version, %2 the topic's title
        browser->setWindowTitle(tr("%1 Help - %2").arg(app, helpTopicTitle(topic->title)));
    else
        //: %1 is the program's name and version
        browser->setWindowTitle(tr("%1 Help").arg(app));
    browser->show();
    browser->raise();
    browser->activateWindow();
    m_lastWindow = browser;
}

void HelpViewer::closeWindows()
{
    endContextHelp();
    if (m_modalWindow)
        m_modalWindow->close();
    if (m_window)
        m_window->close();
}

int HelpViewer::helpContextOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant context = w->property("helpContext");
        if (context.isValid())
            return context.toInt();
    }
    return 0;
}

void HelpViewer::showHelpFor(const QWidget *widget)
{
    showTopic(helpContextOf(widget));
}

void HelpViewer::installKeyHandler()
{
    if (!m_keysInstalled && qApp) {
        qApp->installEventFilter(this);
        m_keysInstalled = true;
    }
}

void HelpViewer::beginContextHelp()
{
    if (m_contextHelp)
        return;
    m_contextHelp = true;
    m_focusBeforeClick = nullptr;
    if (qApp)
        qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    emit contextHelpChanged(true);
}

void HelpViewer::endContextHelp()
{
    if (!m_contextHelp)
        return;
    m_contextHelp = false;
    QApplication::restoreOverrideCursor();
    if (!m_keysInstalled && qApp)
        qApp->removeEventFilter(this);
    emit contextHelpChanged(false);
}

bool HelpViewer::contextHelpClick(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (!widget)
        return false;
    if (auto *menu = qobject_cast<QMenu *>(widget)) {
        // Menus trigger on release; the press only highlights.
        QAction *action = menu->actionAt(mouse->position().toPoint());
        if (!action || action->menu())
            return event->type() == QEvent::MouseButtonRelease && action;
        if (event->type() != QEvent::MouseButtonRelease)
            return true;
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        endContextHelp();
        showTopic(commandOf(action) ? helpContextForCommand(commandOf(action)) : 0);
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    // A menu bar opens its menus so that their entries can be clicked.
    if (widget->inherits("QMenuBar"))
        return false;
    if (m_focusBeforeClick)
        m_focusBeforeClick->setFocus(Qt::OtherFocusReason);
    int context = 0;
    if (auto *button = qobject_cast<QToolButton *>(widget); button && commandOf(button->defaultAction()))
        context = helpContextForCommand(commandOf(button->defaultAction()));
    else
        context = helpContextOf(widget);
    endContextHelp();
    showTopic(context);
    return true;
}

bool HelpViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (m_contextHelp) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
            return contextHelpClick(watched, event);
        if (event->type() == QEvent::KeyPress)
            m_focusBeforeClick = nullptr;   // moved by the keyboard, not by the click
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            endContextHelp();
            return true;
        }
    }
    if (m_keysInstalled && event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            showHelpFor(QApplication::focusWidget() ? QApplication::focusWidget()
                                                    : static_cast<QWidget *>(watched));
            return true;
        }
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::ShiftModifier) {
            beginContextHelp();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
