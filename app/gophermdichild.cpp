#include "app/gophermdichild.h"

#include <QMdiArea>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

CGopherMDIChild::CGopherMDIChild(QWidget *parent) : ChildFrameBase(parent)
{
    connect(this, &QMdiSubWindow::windowStateChanged, this, &CGopherMDIChild::activated);
}

CGopherMDIChild::~CGopherMDIChild()
{
    // The subwindow reports a last state change while it is being torn
    // down, when this part of it is gone already.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
}

QWidget *CGopherMDIChild::wrapView(QWidget *view)
{
    auto *container = new QWidget;
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view, 1);
    m_statusBar = new QStatusBar(container);
    m_statusBar->setObjectName(QStringLiteral("frameStatusBar"));
    m_statusBar->setSizeGripEnabled(false);
    layout->addWidget(m_statusBar);
    return container;
}

void CGopherMDIChild::statusText(const QString &text)
{
    if (!m_statusBar) {
        ChildFrameBase::statusText(text);
        return;
    }
    // Shown on this pass of the event loop, with every other change of it:
    // nothing here blocks the loop, and painting each status at once cost a
    // flush of the whole main window per change (200 windows connecting at
    // once stalled the loop).
    m_statusBar->showMessage(text);
}

QPoint CGopherMDIChild::creationPosition(const QRect &frame, const QSize &area)
{
    if (frame.right() >= area.width() || frame.bottom() >= area.height())
        return QPoint(0, 0);
    return frame.topLeft();
}

void CGopherMDIChild::showEvent(QShowEvent *event)
{
    ChildFrameBase::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // The area places a new window itself once it is shown; the rule then
    // only pulls back one that would reach outside.
    QTimer::singleShot(0, this, [this] {
        if (QMdiArea *area = mdiArea(); area && !isMaximized()) {
            const QPoint at = creationPosition(geometry(), area->viewport()->size());
            if (at != pos())
                move(at);
        }
    });
}

void CGopherMDIChild::activated(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    if (!newState.testFlag(Qt::WindowActive) || oldState.testFlag(Qt::WindowActive))
        return;
    if (m_onActivated && document())
        m_onActivated(this);
    if (m_alwaysMaximized && m_alwaysMaximized() && !isMaximized())
        showMaximized();
}
