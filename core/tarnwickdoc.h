#pragma once
// The base of every document that fetches an item from the network. It owns
// its item and knows its transaction only by id.
#include <QByteArray>
#include <QByteArrayView>

#include "core/bookmark.h"
#include "core/document.h"

class Services;

class CTarnwickDoc : public CDocument {
public:
    explicit CTarnwickDoc(Services &services);
    ~CTarnwickDoc() override;

    // The item a transaction copies when it starts.
    virtual const CBookmark &GetItem() const { return m_item; }
    const CBookmark &item() const { return m_item; }

    quint32 transactionId() const { return m_transactionId; }
    void setTransactionId(quint32 id) { m_transactionId = id; }
    bool isBusy() const;

    // Called by the transaction engine.
    // A chunk of the reply; true when the reply is complete.
    virtual bool receive(QByteArrayView chunk);
    // The transfer ended normally.
    virtual void finish();
    // The lookup, connect, send or receive failed (the message was shown).
    virtual void connectionFailure();
    // Cancel or Cancel All stopped the transfer.
    virtual void cancelled();
    // The document's status line.
    void statusText(const QString &text);

    quint32 bytesReceived() const { return m_bytesReceived; }

protected:
    // What the document kind does with received bytes (in m_reply) and at
    // the end of the reply.
    virtual void ProcessData() {}
    virtual void TransferComplete() {}

    // Starts a transfer of the current item.
    bool startTransfer(int uploadFile = -1, quint32 uploadSize = 0, bool terminate = true);
    // Asks for this document and its window to close.
    void closeDocument();

    Services &m_services;
    CBookmark m_item;
    QByteArray m_reply;
    quint32 m_bytesReceived = 0;
    bool m_completed = false;

private:
    quint32 m_transactionId = 0;
};
