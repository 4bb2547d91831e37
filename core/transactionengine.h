#pragma once
// Runs every transaction from its start to its end: host lookup, connect,
// send, receive, and the report of each failure. The sockets layer's events
// arrive here; each step finds its transaction in the event tables and its
// document in the registry, and gives up quietly when either has gone.
#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/transregistry.h"
#include "platform/socketaddress.h"
#include "platform/sockets.h"

class ByteStream;
class CBookmark;
class CTarnwickDoc;
class CTransaction;
class Services;

class CTransactionEngine : public SocketEventSink {
    Q_DECLARE_TR_FUNCTIONS(CTransactionEngine)

public:
    explicit CTransactionEngine(Services &services);
    ~CTransactionEngine() override;   // the shut-down: lookups cancelled, every transaction destroyed

    // Starts a transfer of doc's item; uploadFile (an open descriptor the
    // transaction then owns) and uploadSize for an upload, -1 and 0 for a
    // plain fetch. Returns the transaction id, 0 when none could start.
    quint32 start(CTarnwickDoc *doc, int uploadFile = -1, quint32 uploadSize = 0, bool terminate = true);

    void cancel(quint32 id);
    void cancelAll();
    bool isBusy(quint32 id) const { return m_registry.contains(id); }
    bool anyBusy() const { return !m_registry.isEmpty(); }
    // A document that goes away, or has finished, lets go of its id.
    void unregister(quint32 id) { m_registry.remove(id); }
    // A document that goes away ends its transfer too: a server that never
    // sends again, or a connect that never completes, must not hold a
    // socket for the rest of the run. A pending look-up still reports, and
    // its step lets the transaction go.
    void abandon(quint32 id);
    CTarnwickDoc *documentFor(quint32 id) const { return m_registry.document(id); }

    // Cached addresses, for tests and the sockets information.
    bool isCached(const QByteArray &host) const { return m_hostCache.contains(host); }
    int cachedHostCount() const { return int(m_hostCache.size()); }
    int liveTransactionCount() const { return int(m_owned.size()); }

    // SocketEventSink
    void lookupDone(LookupHandle handle, int error) override;
    void connectEvent(SocketHandle socket, int error) override;
    void readEvent(SocketHandle socket, int event, int error) override;
    void writeEvent(SocketHandle socket, int error) override;

private:
    struct StepGuard;

    // The transport the item asks for.
    std::unique_ptr<ByteStream> makeStream(const CBookmark &item);
    void lookupStep(CTransaction *t, CTarnwickDoc *doc);
    void connectStep(CTransaction *t);
    // Puts t's peer at address and its further addresses in line.
    void aimAt(CTransaction *t, const QList<SocketAddress> &addresses);
    // After a failed connect: on to the host's next address, if it has one.
    bool connectToNextAddress(CTransaction *t);
    void afterSend(CTransaction *t, CTarnwickDoc *doc, const QString &uploadError);
    void showSendProgress(CTransaction *t);
    QString runSendStep(CTransaction *t);
    // Reports a failed step: status line, message, the document's
    // connection failure, then the transaction goes.
    void fail(CTransaction *t, const QString &status, const QString &message, int helpContext);
    void destroy(CTransaction *t);
    void collectGarbage();
    CTarnwickDoc *documentOf(CTransaction *t) const;
    QString hostText(const CTransaction *t) const;

    Services &m_services;
    CTransRegistry m_registry;
    CTransList m_lookups;
    CTransList m_sockets;
    QHash<QByteArray, QList<SocketAddress>> m_hostCache;
    std::unordered_map<CTransaction *, std::unique_ptr<CTransaction>> m_owned;
    // Transactions let go of while a step is running; freed when the
    // outermost step returns, since a modal message inside a step can run
    // other steps.
    std::vector<std::unique_ptr<CTransaction>> m_graveyard;
    int m_stepDepth = 0;
};

// "[10061] Connection refused" and so on.
QString errorText(int code);
