#include "toolkit/doctemplate.h"

#include <QMdiArea>

DocTemplate::DocTemplate(int resourceId, DocumentFactory document, FrameFactory frame, ViewFactory view)
    : m_resourceId(resourceId), m_document(std::move(document)), m_frame(std::move(frame)), m_view(std::move(view))
{
}

std::unique_ptr<CDocument> DocTemplate::createDocument() const
{
    return m_document ? m_document() : nullptr;
}

ChildFrameBase *DocTemplate::createFrame(std::unique_ptr<CDocument> document, QMdiArea *area) const
{
    if (!document || !m_frame || !m_view)
        return nullptr;
    ChildFrameBase *frame = m_frame();
    if (!frame)
        return nullptr;
    const ViewParts view = m_view(document.get());
    if (!view.widget || !view.observer) {
        delete view.widget;
        delete frame;
        return nullptr;
    }
    frame->attach(std::move(document), view);
    if (area)
        area->addSubWindow(frame);
    return frame;
}

void DocTemplate::initialUpdate(ChildFrameBase *frame) const
{
    if (!frame)
        return;
    if (DocumentObserver *observer = frame->viewObserver())
        observer->documentChanged(frame->document(), EverythingChanged{});
    frame->show();
    if (QMdiArea *area = frame->mdiArea())
        area->setActiveSubWindow(frame);
    else
        frame->activateWindow();
    if (frame->view())
        frame->view()->setFocus(Qt::OtherFocusReason);
}

void DocTemplateList::add(std::unique_ptr<DocTemplate> docTemplate)
{
    if (docTemplate)
        m_templates.push_back(std::move(docTemplate));
}

const DocTemplate *DocTemplateList::find(int resourceId) const
{
    for (const auto &t : m_templates) {
        if (t->resourceId() == resourceId)
            return t.get();
    }
    return nullptr;
}

QList<const DocTemplate *> DocTemplateList::all() const
{
    QList<const DocTemplate *> list;
    for (const auto &t : m_templates)
        list.append(t.get());
    return list;
}
