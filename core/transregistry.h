#pragma once
// Links documents and transactions by id, so neither ever holds a pointer
// to the other. Ids count up from 1 and are never reused: the counter is
// 32 bits wide so it cannot wrap within a session.
#include <QHash>

class CTarnwickDoc;
class CTransaction;

class CTransRegistry {
public:
    quint32 add(CTarnwickDoc *doc, CTransaction *transaction);
    CTarnwickDoc *document(quint32 id) const { return m_documents.value(id); }
    CTransaction *transaction(quint32 id) const { return m_transactions.value(id); }
    bool contains(quint32 id) const { return id != 0 && m_transactions.contains(id); }
    void remove(quint32 id);
    bool isEmpty() const { return m_transactions.isEmpty(); }
    QList<quint32> ids() const { return m_transactions.keys(); }

private:
    QHash<quint32, CTarnwickDoc *> m_documents;
    QHash<quint32, CTransaction *> m_transactions;
    quint32 m_counter = 0;
};

// A socket-event table: lookup handle or socket → transaction.
class CTransList {
public:
    void add(quint16 key, CTransaction *transaction);
    CTransaction *find(quint16 key) const { return m_map.value(key); }
    void remove(quint16 key) { m_map.remove(key); }
    QList<CTransaction *> all() const { return m_map.values(); }
    bool isEmpty() const { return m_map.isEmpty(); }

private:
    QHash<quint16, CTransaction *> m_map;
};
