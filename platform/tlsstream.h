#pragma once
// TLS over a socket of the sockets layer: OpenSSL works on memory buffers
// and this class moves their bytes through the socket, so the socket stays
// non-blocking and its events keep their meaning. The connect event goes up
// only once the handshake is done and the certificate is trusted, so no
// byte of a request leaves before that.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "platform/bytestream.h"

// What is known of a server's certificate that did not pass the system's
// checks (the CA store and the host name).
struct PeerCertificate {
    QByteArray host;
    quint16 port = 0;
    QByteArray fingerprint;   // "SHA256:" and 64 lower-case hex digits
    QString problem;          // why the system's checks refused it
    // "it expired on 2025-02-01 00:00 UTC" or "it is not valid before …"
    // when the certificate is out of date, else empty; problem says it too,
    // so a judge that trusts a stored certificate can still say so.
    QString validity;
};

// Decides about a certificate the system's checks refused.
class CertificateJudge {
public:
    enum class Verdict { Trust, Refuse, Cancel };
    using Answer = std::function<void(Verdict)>;

    virtual ~CertificateJudge() = default;
    virtual bool trust(const PeerCertificate &certificate) = 0;
    // May answer later (after asking the user); answer is called once and
    // does nothing when the stream that asked has gone meanwhile.
    virtual void judge(const PeerCertificate &certificate, Answer answer)
    {
        answer(trust(certificate) ? Verdict::Trust : Verdict::Refuse);
    }
};

struct TlsSession;

class TlsStream final : public ByteStream, private SocketEventSink {
public:
    // judge may be null: then only certificates the system trusts pass.
    TlsStream(AsyncSockets &sockets, const QByteArray &host, quint16 port, CertificateJudge *judge);
    ~TlsStream() override;

    bool open() override;
    SocketHandle handle() const override { return m_socket; }
    int select(int events) override;
    int connect(const SocketAddress &peer) override;
    int send(const char *data, int length) override;
    int recv(char *buffer, int length) override;
    void close() override;
    int lastError() const override { return m_error; }
    int receiveBufferSize(int *size) override { return m_sockets.receiveBufferSize(m_socket, size); }
    int sendBufferSize(int *size) override { return m_sockets.sendBufferSize(m_socket, size); }
    QString protocolName() const override { return m_protocol; }

    // The fingerprint of the certificate the server showed, once it has.
    const QByteArray &fingerprint() const { return m_fingerprint; }

private:
    enum class Phase { Idle, Connecting, Handshaking, Judging, Open, Failed };

    void lookupDone(LookupHandle, int) override {}
    void connectEvent(SocketHandle socket, int error) override;
    void readEvent(SocketHandle socket, int event, int error) override;
    void writeEvent(SocketHandle socket, int error) override;

    int applySelection();
    // Hands what OpenSSL wrote to the socket; false on a send error.
    bool flush();
    // One receive from the socket into OpenSSL: >0 bytes, 0 at the end,
    // -1 with the error in m_rawError (WouldBlock included).
    int pull();
    void handshake();
    void finishHandshake();
    void judged(CertificateJudge::Verdict verdict);
    // Ends the handshake with error and tells the owner, as a failed connect.
    void failHandshake(int error);
    bool moreToRead() const;
    // A read event of our own, through the event loop, for input OpenSSL
    // holds and the socket will not announce.
    void postRead();
    int fail(int error)
    {
        m_error = error;
        return SocketError;
    }

    AsyncSockets &m_sockets;
    QByteArray m_host;
    quint16 m_port = 0;
    CertificateJudge *m_judge = nullptr;
    SocketHandle m_socket = InvalidSocket;
    Phase m_phase = Phase::Idle;
    int m_wanted = 0;
    int m_error = 0;
    int m_rawError = 0;
    bool m_eof = false;
    bool m_receivedAny = false;
    bool m_writeOwed = false;
    bool m_readPosted = false;
    QByteArray m_out;
    qsizetype m_outPosition = 0;
    QByteArray m_fingerprint;
    QString m_protocol;
    // Said with the protocol when a certificate out of date was trusted.
    QString m_validityNote;
    TlsSession *m_session = nullptr;
    // Shared with a pending judge's answer, so an answer after the stream
    // has gone (or reopened) is dropped.
    std::shared_ptr<TlsStream *> m_alive;
    // Owns the queued read events this stream raises itself; they die with it.
    QObject m_context;
};
