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
    // The addresses of a finished lookup; empty when it failed. Valid until taken.
    QList<SocketAddress> takeLookupResult(LookupHandle handle);
    int cancelAsyncRequest(LookupHandle handle);

    SocketHandle socket();
    int asyncSelect(SocketHandle s, int events);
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

    Resolver &resolver();
    void setResolver(std::unique_ptr<Resolver> resolver);

    // Implementation state lives in the .cpp.
    struct Private;

protected:
    bool event(QEvent *e) override;

private:
    std::unique_ptr<Private> d;
};
