#include "toolkit/childframe.h"

#include "core/commandids.h"

ChildFrameBase::ChildFrameBase(QWidget *parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

ChildFrameBase::~ChildFrameBase()
{
    if (m_document)
        emit closingDocument(m_document.get());
    if (m_document) {
        m_document->removeObserver(m_view.observer);
        m_document->removeObserver(this);
    }
    // The view goes before the document so that it may still use the
    // document while it is being destroyed, but is told nothing more.
    if (QWidget *view = m_view.widget) {
        QWidget *shown = widget();
        m_view = {};
        setWidget(nullptr);
        delete view;
        if (shown != view)
            delete shown;
    }
    m_document.reset();
}

void ChildFrameBase::attach(std::unique_ptr<CDocument> document, const ViewParts &view)
{
    m_document = std::move(document);
    m_view = view;
    if (m_view.widget)
        setWidget(wrapView(m_view.widget));
    if (m_document) {
        m_document->addObserver(this);
        m_document->addObserver(m_view.observer);
        titleChanged(m_document.get());
    }
}

QList<CommandTarget *> ChildFrameBase::commandTargets()
{
    QList<CommandTarget *> targets;
    if (m_view.target)
        targets.append(m_view.target);
    if (m_document)
        targets.append(m_document.get());
    targets.append(this);
    return targets;
}

ChildFrameBase *ChildFrameBase::frameOf(const CDocument *document, const QList<QMdiSubWindow *> &frames)
{
    for (QMdiSubWindow *window : frames) {
        auto *frame = qobject_cast<ChildFrameBase *>(window);
        if (frame && document && frame->document() == document)
            return frame;
    }
    return nullptr;
}

void ChildFrameBase::statusText(const QString &text)
{
    if (m_forward)
        m_forward(text);
}

bool ChildFrameBase::onCommand(int id)
{
    if (id != Cmd::FileClose)
        return false;
    close();
    return true;
}

bool ChildFrameBase::onUpdateCommand(int id, CommandState &state)
{
    if (id != Cmd::FileClose)
        return false;
    state.enabled = true;
    return true;
}

void ChildFrameBase::titleChanged(CDocument *document)
{
    setWindowTitle(document->title());
}
