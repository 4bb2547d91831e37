#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <functional>
#include <memory>

#include "platform/socketaddress.h"

// Turns a host name into addresses. Replaceable so that tests never ask the
// system to look up any name but localhost.
class Resolver {
public:
    using Done = std::function<void(int error, const QList<SocketAddress> &addresses)>;
    virtual ~Resolver() = default;
    // Starts a lookup and returns 0, or returns an error number when it cannot
    // start. done is called exactly once, later, on the thread that called
    // lookup, unless the resolver is destroyed first.
    virtual int lookup(const QByteArray &host, Done done) = 0;
};

// The system's resolver (getaddrinfo), run off the UI thread. Answers are
// delivered on the thread that created the resolver.
class SystemResolver : public Resolver {
public:
    SystemResolver();
    ~SystemResolver() override;
    int lookup(const QByteArray &host, Done done) override;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

// Answers from a table: a name maps to addresses or to an error number.
// Names not in the table fail with 11001 (host not found).
class TableResolver : public Resolver {
public:
    void addHost(const QByteArray &host, const QList<SocketAddress> &addresses);
    void addFailure(const QByteArray &host, int error);
    // When set, lookup itself fails with this error (no lookup could be started).
    void setStartError(int error) { m_startError = error; }
    int lookupCount(const QByteArray &host) const { return m_counts.value(host.toLower()); }
    int lookup(const QByteArray &host, Done done) override;

private:
    QHash<QByteArray, QList<SocketAddress>> m_hosts;
    QHash<QByteArray, int> m_failures;
    QHash<QByteArray, int> m_counts;
    int m_startError = 0;
    // Answers still queued when the table goes away must not call back.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
