#pragma once
// Asynchronous stream sockets in the style the connection steps were designed
// against: small integer handles, an event selection per socket that replaces
// the previous one, and events that arrive later through the event loop.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <sys/socket.h>

#include "platform/resolver.h"
#include "platform/socketaddress.h"

using SocketHandle = quint16;
using LookupHandle = quint16;
constexpr SocketHandle InvalidSocket = 0;
constexpr int SocketError = -1;

// Event bits as the selection and the read event report them.
enum SocketEventBits : int {
    EventRead = 0x01,
    EventWrite = 0x02,
    EventConnect = 0x10,
    EventClose = 0x20,
};

// Receives the events; every call arrives queued from the event loop, never
// from inside a call into AsyncSockets.
//
// What to expect, per socket and only for the events selected at delivery:
// - connect: once per connect call, with the error of the attempt (0 = connected);
// - write: once after the connection is made, then once after each send that
//   answered "would block", when room has appeared;
// - read (event 1): when data is waiting, then not again until recv has been
//   called; a recv that filled the whole buffer brings the next one at once;
// - close (event 32): once, when the peer has closed (error 0) or reset the
//   connection (10054), even while data is still unread: recv gives that data
//   first, then 0 (or the reset error).
// Events queued for a socket that has since been closed, or whose selection
// no longer holds them, are dropped.
class SocketEventSink {
public:
    virtual ~SocketEventSink() = default;
    virtual void lookupDone(LookupHandle handle, int error) = 0;
    virtual void connectEvent(SocketHandle socket, int error) = 0;
    virtual void readEvent(SocketHandle socket, int event, int error) = 0;
    virtual void writeEvent(SocketHandle socket, int error) = 0;
};

// What the layer reports when it is started.
struct SocketsStartupData {
    quint16 version = 0;      // major in the low byte, minor in the high byte
    quint16 highVersion = 0;
    QByteArray description;   // may hold line feeds
    QByteArray systemStatus;
    quint16 maxSockets = 0;
    quint16 maxDatagram = 0;
};

class AsyncSockets : public QObject {
    Q_OBJECT
public:
    explicit AsyncSockets(SocketEventSink *sink, std::unique_ptr<Resolver> resolver = nullptr);
    ~AsyncSockets() override;

    // 0 on success, otherwise an error number (10092 for a version we cannot give).
    int startup(quint16 requestedVersion, SocketsStartupData *data = nullptr);
    void cleanup();
    const SocketsStartupData &startupData() const;

    int lastError() const;

    // Name lookup. Returns 0 when no lookup could be started (lastError says why).
    LookupHandle asyncGetHostByName(const QByteArray &name);
    // The addresses of a finished lookup; empty when it failed. Valid until
    // taken, or until 256 further lookups have reported while it lay untaken.
    QList<SocketAddress> takeLookupResult(LookupHandle handle);
    // Its lookupDone is never delivered. SocketError (10022) when the handle
    // is unknown or its lookupDone has already been delivered.
    int cancelAsyncRequest(LookupHandle handle);

    // A TCP socket at once (so running out of descriptors shows here); it
    // becomes IPv6 if connect is given an IPv6 address.
    SocketHandle socket();
    int asyncSelect(SocketHandle s, int events);
    // SocketError with lastError 10035 while the connection is being made.
    int connect(SocketHandle s, const SocketAddress &peer);
    int send(SocketHandle s, const char *data, int length);
    int recv(SocketHandle s, char *buffer, int length);
    int closeSocket(SocketHandle s);
    int receiveBufferSize(SocketHandle s, int *size);
    int sendBufferSize(SocketHandle s, int *size);
    int setReceiveBufferSize(SocketHandle s, int size);
    int setSendBufferSize(SocketHandle s, int size);

    // A dotted IPv4 address or an IPv6 literal; false for anything else.
    static bool numericAddress(const QByteArray &text, SocketAddress *out);

    void setSink(SocketEventSink *sink);
    SocketEventSink *sink() const;
    // The socket's events go to filter instead of the sink (nullptr: back to
    // the sink) until it is closed.
    int setEventFilter(SocketHandle s, SocketEventSink *filter);

    // For tests of the failure paths: the next call of that kind, on any
    // socket, fails with this error instead of reaching the system.
    void failNextSocket(int error);
    void failNextSend(int error);
    void failNextRecv(int error);

    Resolver &resolver();
    void setResolver(std::unique_ptr<Resolver> resolver);

    // Implementation state lives in the .cpp.
    struct Private;

protected:
    bool event(QEvent *e) override;

private:
    std::unique_ptr<Private> d;
};
