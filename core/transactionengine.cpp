#include "core/transactionengine.h"

#include <cstring>

#include "core/commandids.h"
#include "core/itemurl.h"
#include "core/services.h"
#include "core/settingkeys.h"
#include "core/tarnwickdoc.h"
#include "core/text.h"
#include "core/transaction.h"
#include "platform/profile.h"
#include "platform/socketerrors.h"
#include "platform/tlsstream.h"

QString errorText(int code) { return socketErrorText(code); }

namespace {

// Enough to empty a loopback burst, few enough to keep the loop answering.
constexpr int kReadsPerEvent = 16;
constexpr qsizetype kMaxAddressesTried = 16;

// The message-box form of a status text: the first ':' becomes a line feed.
QString colonToLineFeed(QString text)
{
    const qsizetype i = text.indexOf(QLatin1Char(':'));
    if (i >= 0)
        text[i] = QLatin1Char('\n');
    return text;
}

// The other form: the character right after the first ':' becomes a line feed.
QString afterColonToLineFeed(QString text)
{
    const qsizetype i = text.indexOf(QLatin1Char(':'));
    if (i >= 0 && i + 1 < text.size())
        text[i + 1] = QLatin1Char('\n');
    return text;
}

// A TLS server met on a plain URL. The user is told the secure URL and
// picks it: nothing switches to TLS behind their back.
QString tlsAnsweredText(const CBookmark &item)
{
    CBookmark secure(item);
    secure.setTls(true);
    QByteArray url = itemUrl(secure);
    if (url.startsWith("<URL=") && url.endsWith('>'))
        url = url.mid(5).chopped(1);
    return CTransactionEngine::tr("%1 answered with TLS; try %2")
        .arg(QString::fromUtf8(CBookmark::hostPortTitle(item.host(), item.port())), QString::fromUtf8(url));
}

// Closed, cancelled or finished: every later event only lets it go.
bool isOver(const CTransaction *t)
{
    return t->closed || t->state == TransState::Closed || t->state == TransState::Cancelled;
}
}

// Counts the steps on the stack so that a transaction let go of inside one
// is freed only when the outermost step returns.

struct CTransactionEngine::StepGuard {
    explicit StepGuard(CTransactionEngine &e) : engine(e) { ++engine.m_stepDepth; }
    ~StepGuard()
    {
        if (--engine.m_stepDepth == 0)
            engine.collectGarbage();
    }
    CTransactionEngine &engine;
};

CTransactionEngine::CTransactionEngine(Services &services) : m_services(services) {}

CTransactionEngine::~CTransactionEngine()
{
    for (CTransaction *t : m_lookups.all()) {
        if (t->lookupHandle)
            m_services.sockets().cancelAsyncRequest(t->lookupHandle);
    }
    m_owned.clear();
    m_graveyard.clear();
}

QString CTransactionEngine::hostText(const CTransaction *t) const { return displayText(t->item.host()); }

CTarnwickDoc *CTransactionEngine::documentOf(CTransaction *t) const
{
    if (t->destroyed)
        return nullptr;
    // A document that has started another transfer since is no longer this
    // transaction's: the old one ends without touching it.
    CTarnwickDoc *doc = m_registry.document(t->transactionId);
    return doc && doc->transactionId() == t->transactionId ? doc : nullptr;
}

void CTransactionEngine::destroy(CTransaction *t)
{
    if (!t || t->destroyed)
        return;
    t->destroyed = true;
    t->closeSocket();
    if (t->lookupHandle && m_lookups.find(t->lookupHandle) == t)
        m_lookups.remove(t->lookupHandle);
    if (t->socket() != InvalidSocket && m_sockets.find(t->socket()) == t)
        m_sockets.remove(t->socket());
    // Only this transaction's own id: a document that has already started
    // another transfer keeps it.
    if (m_registry.transaction(t->transactionId) == t)
        m_registry.remove(t->transactionId);
    auto it = m_owned.find(t);
    if (it == m_owned.end())
        return;
    std::unique_ptr<CTransaction> owned = std::move(it->second);
    m_owned.erase(it);
    if (m_stepDepth > 0)
        m_graveyard.push_back(std::move(owned));
}

void CTransactionEngine::collectGarbage() { m_graveyard.clear(); }

void CTransactionEngine::fail(CTransaction *t, const QString &status, const QString &message, int helpContext)
{
    if (CTarnwickDoc *doc = documentOf(t); doc && !status.isEmpty())
        doc->statusText(status);
    if (!message.isEmpty())
        m_services.messageBox(message, MsgIcon::Exclamation, MsgButtons::Ok, helpContext);
    // The message is modal: the document may have gone meanwhile.
    if (CTarnwickDoc *doc = documentOf(t))
        doc->connectionFailure();
    destroy(t);
}

quint32 CTransactionEngine::start(CTarnwickDoc *doc, int uploadFile, quint32 uploadSize, bool terminate)
{
    StepGuard guard(*this);
    auto owned = std::make_unique<CTransaction>(doc->GetItem(), makeStream(doc->GetItem()));
    CTransaction *t = owned.get();
    m_owned.emplace(t, std::move(owned));

    if (t->state == TransState::Error) {
        const int e = t->lastError;
        QString text = (e == SockErr::NoBufs || e == SockErr::TooManyFiles)
                           ? tr("You are temporarily out of network resources\nTry again later!")
                           : tr("Failed to create a socket:\n");
        text += errorText(e);
        // The transaction owns the upload descriptor from here on.
        t->uploadFile = uploadFile;
        destroy(t);
        m_services.messageBox(text, MsgIcon::Exclamation, MsgButtons::Ok, HelpCtx::SocketCreate);
        return 0;
    }

    const quint32 id = m_registry.add(doc, t);
    t->transactionId = id;
    doc->setTransactionId(id);

    t->uploadFile = uploadFile;
    t->uploadSize = uploadFile >= 0 ? uploadSize : 0;
    t->terminateUpload = terminate;
    t->bytesToSend = t->uploadSize + quint32(t->item.request().size());

    if (m_services.settings().readInt(Sect::Options, Key::AutoStripDots, 1) != 0 && t->item.host().endsWith('.')) {
        QByteArray host = t->item.host();
        host.chop(1);
        t->item.setHost(host);
    }

    const auto cached = m_hostCache.constFind(t->item.host());
    if (cached != m_hostCache.constEnd()) {
        aimAt(t, *cached);
        connectStep(t);
    } else if (AsyncSockets::numericAddress(t->item.host(), &t->peer)) {
        t->peer.setPort(t->item.port());
        connectStep(t);
    } else {
        lookupStep(t, doc);
    }
    return id;
}

std::unique_ptr<ByteStream> CTransactionEngine::makeStream(const CBookmark &item)
{
    if (item.isTls())
        return std::make_unique<TlsStream>(m_services.sockets(), item.host(), item.port(),
                                           m_services.certificateJudge());
    return std::make_unique<PlainStream>(m_services.sockets());
}

void CTransactionEngine::lookupStep(CTransaction *t, CTarnwickDoc *doc)
{
    AsyncSockets &sockets = m_services.sockets();
    const LookupHandle handle = sockets.asyncGetHostByName(t->item.host());
    const int error = handle ? 0 : sockets.lastError();
    if (!m_registry.contains(t->transactionId)) {
        if (handle)
            sockets.cancelAsyncRequest(handle);
        destroy(t);
        return;
    }
    if (handle) {
        t->lookupHandle = handle;
        doc->statusText(tr("Resolving hostname %1").arg(hostText(t)));
        m_lookups.add(handle, t);
        return;
    }
    const QString text = tr("Couldn't lookup hostname %1 : %2").arg(hostText(t), errorText(error));
    fail(t, text, colonToLineFeed(text), 0);
}

void CTransactionEngine::lookupDone(LookupHandle handle, int error)
{
    StepGuard guard(*this);
    CTransaction *t = m_lookups.find(handle);
    if (!t)
        return;
    CTarnwickDoc *doc = documentOf(t);
    m_lookups.remove(handle);
    QList<SocketAddress> addresses = m_services.sockets().takeLookupResult(handle);
    t->lookupHandle = 0;
    if (isOver(t) || !doc) {
        destroy(t);
        return;
    }
    if (error != 0) {
        const QString text = tr("Hostname lookup failure for %1 : %2").arg(hostText(t), errorText(error));
        fail(t, text, afterColonToLineFeed(text), HelpCtx::HostLookup);
        return;
    }
    if (addresses.isEmpty() || !addresses.first().isValid()) {
        fail(t, tr("Possible WinSock failure resolving %1").arg(hostText(t)),
             tr("Problem looking up\n%1\nPossible WinSock failure!").arg(hostText(t)), HelpCtx::LookupReply);
        return;
    }
    // A name may stand for many addresses; past a handful, the rest are not
    // worth a user's wait.
    if (addresses.size() > kMaxAddressesTried)
        addresses.resize(kMaxAddressesTried);
    m_hostCache.insert(t->item.host(), addresses);
    aimAt(t, addresses);
    connectStep(t);
}

void CTransactionEngine::aimAt(CTransaction *t, const QList<SocketAddress> &addresses)
{
    t->peer = addresses.first();
    t->peer.setPort(t->item.port());
    t->otherAddresses = addresses.mid(1);
}

bool CTransactionEngine::connectToNextAddress(CTransaction *t)
{
    if (t->otherAddresses.isEmpty() || isOver(t))
        return false;
    if (t->socket() != InvalidSocket && m_sockets.find(t->socket()) == t)
        m_sockets.remove(t->socket());
    if (!t->renewSocket())
        return false;
    aimAt(t, t->otherAddresses);
    connectStep(t);
    return true;
}

void CTransactionEngine::connectStep(CTransaction *t)
{
    CTarnwickDoc *doc = documentOf(t);
    if (!doc) {
        destroy(t);
        return;
    }
    ByteStream &stream = t->stream();
    stream.select(EventConnect);
    int error = 0;
    if (stream.connect(t->peer) == SocketError)
        error = stream.lastError();
    if (error == 0 || error == SockErr::WouldBlock) {
        m_sockets.add(t->socket(), t);
        doc->statusText(tr("Connecting to %1").arg(hostText(t)));
        return;
    }
    t->lastError = error;
    if (connectToNextAddress(t))
        return;
    const QString text = tr("Can't connect to %1 : %2").arg(hostText(t), errorText(error));
    fail(t, text, colonToLineFeed(text), HelpCtx::Connect);
}

void CTransactionEngine::connectEvent(SocketHandle socket, int error)
{
    StepGuard guard(*this);
    CTransaction *t = m_sockets.find(socket);
    if (!t)
        return;
    CTarnwickDoc *doc = documentOf(t);
    if (isOver(t) || !doc) {
        destroy(t);
        return;
    }
    if (error == SockErr::TlsDeclined) {
        // The user said no to the certificate: another address would only ask again.
        t->lastError = error;
        fail(t, tr("Certificate of %1 not accepted").arg(hostText(t)), {}, 0);
        return;
    }
    if (error != 0) {
        t->lastError = error;
        if (connectToNextAddress(t))
            return;
        fail(t, {}, tr("Connect error to host\n%1\n%2").arg(hostText(t), errorText(error)),
             HelpCtx::ConnectEvent);
        return;
    }
    const QString protocol = t->stream().protocolName();
    doc->setConnection(protocol.toLatin1());
    doc->statusText(protocol.isEmpty() ? tr("Connected to %1").arg(hostText(t))
                                       //: %2 is the TLS version the connection speaks
                                       : tr("Connected to %1 (%2)").arg(hostText(t), protocol));
    t->stream().select(EventWrite);
    const QString uploadError = runSendStep(t);
    afterSend(t, documentOf(t), uploadError);
}

void CTransactionEngine::writeEvent(SocketHandle socket, int)
{
    StepGuard guard(*this);
    CTransaction *t = m_sockets.find(socket);
    if (!t)
        return;
    CTarnwickDoc *doc = documentOf(t);
    if (!doc) {
        destroy(t);
        return;
    }
    // The step that ran into the error reports it; room to send arriving
    // while its message is up must not report it again, with no cause.
    if (t->state == TransState::Error)
        return;
    const QString uploadError = runSendStep(t);
    afterSend(t, documentOf(t), uploadError);
}

QString CTransactionEngine::runSendStep(CTransaction *t)
{
    const CTransaction::SendOutcome outcome = t->sendStep();
    QString uploadError;
    if (outcome.uploadReadFailed) {
        uploadError = tr("Error reading file for upload:\n");
        if (outcome.uploadErrno != 0)
            uploadError += QString::fromLocal8Bit(std::strerror(outcome.uploadErrno));
        // Else the file lost bytes after its size went out with the answers.
        else
            uploadError += tr("The file ended after %1 of its %2 bytes: it became shorter after it was "
                              "chosen. Nothing more was sent.")
                               .arg(outcome.uploadBytesRead)
                               .arg(t->uploadSize);
    }
    showSendProgress(t);
    return uploadError;
}

void CTransactionEngine::showSendProgress(CTransaction *t)
{
    CTarnwickDoc *doc = documentOf(t);
    if (!doc)
        return;
    if (t->state == TransState::Sending || t->state == TransState::SendWouldBlock) {
        doc->statusText(tr("Sent %1 of %2 bytes of request to %3")
                            .arg(t->bytesSent)
                            .arg(t->bytesToSend)
                            .arg(hostText(t)));
    } else if (t->state == TransState::RequestSent) {
        doc->statusText(tr("Sent request to %1").arg(hostText(t)));
    }
}

void CTransactionEngine::afterSend(CTransaction *t, CTarnwickDoc *doc, const QString &uploadError)
{
    if (!uploadError.isEmpty()) {
        m_services.messageBox(uploadError, MsgIcon::None, MsgButtons::Ok, 0);
        doc = documentOf(t);
    }
    if (t->destroyed)
        return;
    switch (t->state) {
    case TransState::RequestSent:
        t->stream().select(EventRead | EventClose);
        break;
    case TransState::Error:
        if (!doc)
            destroy(t);
        else
            fail(t, tr("Couldn't send request to %1").arg(hostText(t)),
                 uploadError.isEmpty() ? tr("Error sending request to host\n%1\n%2").arg(hostText(t), errorText(t->lastError))
                                       : QString(),
                 HelpCtx::Send);
        break;
    default:
        break;   // would block: the next write event goes on
    }
}

void CTransactionEngine::readEvent(SocketHandle socket, int event, int error)
{
    StepGuard guard(*this);
    CTransaction *t = m_sockets.find(socket);
    if (!t)
        return;
    CTarnwickDoc *doc = documentOf(t);
    if (isOver(t) || !doc) {
        destroy(t);
        return;
    }
    bool done = false;
    if (event == EventRead) {
        // Read until the socket is empty, so a fast sender costs one wake-up
        // per burst, not per buffer; the bound keeps the loop answering
        // others while a sender keeps up with us.
        for (int reads = 0; reads < kReadsPerEvent; ++reads) {
            t->receiveStep();
            if (t->received().isEmpty())
                break;
            done = doc->receive(t->received());
            doc = documentOf(t);
            if (done || !doc || t->destroyed || t->state != TransState::Receiving)
                break;
        }
        if (t->destroyed)
            return;
        if (!done && t->state == TransState::Receiving && doc)
            return;
    } else {
        // The peer closed: what it sent before is still in the socket.
        for (;;) {
            t->receiveStep();
            if (t->received().isEmpty())
                break;
            done = doc->receive(t->received());
            doc = documentOf(t);
            if (!doc || done)
                break;
        }
    }
    if (t->destroyed)
        return;
    if (t->state == TransState::Error && t->lastError == SockErr::TlsAnswered) {
        const QString text = tlsAnsweredText(t->item);
        fail(t, text, text, 0);
        return;
    }
    if (t->state == TransState::Error) {
        fail(t, {}, tr("Read error from host %1%2").arg(hostText(t), errorText(t->lastError)), 0);
        return;
    }
    if (CTarnwickDoc *d = documentOf(t)) {
        // A reset ends the reading as a close does, but what arrived may be
        // only part of the reply.
        if (!done && (t->lastError == SockErr::ConnReset || (event == EventClose && error == SockErr::ConnReset)))
            d->connectionWasReset();
        d->finish();
    }
    destroy(t);
}

void CTransactionEngine::cancel(quint32 id)
{
    StepGuard guard(*this);
    CTransaction *t = m_registry.transaction(id);
    CTarnwickDoc *doc = m_registry.document(id);
    if (!t)
        return;
    t->state = TransState::Cancelled;
    const bool wasWaitingForLookup = t->lookupHandle != 0;
    if (!t->closed) {
        t->closeSocket();
        t->state = TransState::Closed;
    }
    m_registry.remove(id);
    // A pending lookup still reports, and its step lets the transaction go.
    // A closed socket reports nothing more and its number may be handed out
    // again, so that transaction goes now.
    if (!wasWaitingForLookup)
        destroy(t);
    if (doc)
        doc->cancelled();
}

void CTransactionEngine::abandon(quint32 id)
{
    StepGuard guard(*this);
    CTransaction *t = m_registry.transaction(id);
    m_registry.remove(id);
    if (t && !t->lookupHandle)
        destroy(t);
}

void CTransactionEngine::cancelAll()
{
    while (!m_registry.isEmpty())
        cancel(m_registry.ids().first());
}
