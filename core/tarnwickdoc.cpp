#include "core/tarnwickdoc.h"

#include "core/services.h"
#include "core/transactionengine.h"

CTarnwickDoc::CTarnwickDoc(Services &services) : m_services(services) {}

CTarnwickDoc::~CTarnwickDoc()
{
    // The transaction notices at its next event that its document is gone.
    if (m_transactionId)
        m_services.transactions().unregister(m_transactionId);
}

bool CTarnwickDoc::isBusy() const { return m_services.transactions().isBusy(m_transactionId); }

bool CTarnwickDoc::startTransfer(int uploadFile, quint32 uploadSize, bool terminate)
{
    m_reply.clear();
    m_bytesReceived = 0;
    m_completed = false;
    const quint32 id = m_services.transactions().start(this, uploadFile, uploadSize, terminate);
    return id != 0;
}

bool CTarnwickDoc::receive(QByteArrayView chunk)
{
    m_reply.append(chunk);
    m_bytesReceived += quint32(chunk.size());
    ProcessData();
    return false;
}

void CTarnwickDoc::finish()
{
    m_services.transactions().unregister(m_transactionId);
    if (!m_completed) {
        m_completed = true;
        TransferComplete();
    }
}

void CTarnwickDoc::connectionFailure() { closeDocument(); }

void CTarnwickDoc::cancelled()
{
    if (m_bytesReceived == 0)
        closeDocument();
    else
        TransferComplete();
}

void CTarnwickDoc::statusText(const QString &text) { m_services.statusText(this, text); }

void CTarnwickDoc::closeDocument() { m_services.closeDocument(this); }
