#include "core/transregistry.h"

#include "core/transaction.h"

quint32 CTransRegistry::add(CTarnwickDoc *doc, CTransaction *transaction)
{
    const quint32 id = ++m_counter;
    m_documents.insert(id, doc);
    m_transactions.insert(id, transaction);
    return id;
}

void CTransRegistry::remove(quint32 id)
{
    m_documents.remove(id);
    m_transactions.remove(id);
}

void CTransList::add(quint16 key, CTransaction *transaction)
{
    m_map.insert(key, transaction);
    transaction->eventKey = key;
}
