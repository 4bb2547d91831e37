#include "core/document.h"

namespace {
quint32 nextDocumentId = 0;
}

CDocument::CDocument() : m_id(++nextDocumentId) {}

CDocument::~CDocument()
{
    // Observers may remove themselves while being told.
    const auto observers = m_observers;
    for (DocumentObserver *o : observers)
        o->documentClosing(this);
}

void CDocument::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    const auto observers = m_observers;
    for (DocumentObserver *o : observers)
        o->titleChanged(this);
}

void CDocument::addObserver(DocumentObserver *observer)
{
    if (observer && !m_observers.contains(observer))
        m_observers.append(observer);
}

void CDocument::removeObserver(DocumentObserver *observer)
{
    m_observers.removeAll(observer);
}

void CDocument::updateAllViews(DocumentObserver *sender, const DocumentNotice &notice)
{
    const auto observers = m_observers;
    for (DocumentObserver *o : observers) {
        if (o != sender && m_observers.contains(o))
            o->documentChanged(this, notice);
    }
}
