#include "platform/tlsstream.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>
#include <ctime>

#include "platform/socketerrors.h"
// Last: its names route OpenSSL's calls through the library opened on first use.
#include "platform/openssllib.h"

namespace {
// One record and its overhead: what a single receive hands OpenSSL.
constexpr int kChunk = 16 * 1024 + 512;
// Past this much unread input the socket waits: a fast server cannot fill
// our memory faster than the reader takes it.
constexpr size_t kBacklog = 4 * kChunk;

SSL_CTX *sharedContext()
{
    // Loading the CA store once serves every connection of the run.
    static SSL_CTX *const context = []() -> SSL_CTX * {
        if (!OpenSslLib::load())
            return nullptr;
        SSL_CTX *c = SSL_CTX_new(TLS_client_method());
        if (!c)
            return c;
        SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION);
        SSL_CTX_set_options(c, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
        // The chain is checked all the same; its verdict is read after the
        // handshake, where an untrusted certificate can still be judged.
        SSL_CTX_set_verify(c, SSL_VERIFY_NONE, nullptr);
        SSL_CTX_set_default_verify_paths(c);
        return c;
    }();
    return context;
}

QByteArray hexFingerprint(X509 *cert)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!X509_digest(cert, EVP_sha256(), digest, &length))
        return {};
    return QByteArrayLiteral("SHA256:") + QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex();
}

QString utcText(const ASN1_TIME *time)
{
    std::tm tm{};
    if (!time || !ASN1_TIME_to_tm(time, &tm))
        return QCoreApplication::translate("TlsStream", "an unreadable date");
    const QDateTime when(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min), Qt::UTC);
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"));
}

// The dates are checked apart from the chain: the chain's verdict names
// only its first fault, and "self-signed" would hide that the certificate
// has run out, which a user deciding to trust it must see.
struct Validity {
    QString problem;   // "it expired on …", for the question
    QString note;      // "certificate expired on …", for the connection
};

Validity validityOf(X509 *cert)
{
    if (X509_cmp_current_time(X509_get0_notAfter(cert)) < 0) {
        const QString date = utcText(X509_get0_notAfter(cert));
        return {QCoreApplication::translate("TlsStream", "it expired on %1").arg(date),
                QCoreApplication::translate("TlsStream", "certificate expired on %1").arg(date)};
    }
    if (X509_cmp_current_time(X509_get0_notBefore(cert)) > 0) {
        const QString date = utcText(X509_get0_notBefore(cert));
        return {QCoreApplication::translate("TlsStream", "it is not valid before %1").arg(date),
                QCoreApplication::translate("TlsStream", "certificate not valid before %1").arg(date)};
    }
    return {};
}

bool isNumericHost(const QByteArray &host)
{
    SocketAddress ignored;
    return AsyncSockets::numericAddress(host, &ignored);
}
}

struct TlsSession {
    SSL *ssl = nullptr;
    BIO *in = nullptr;    // from the network, owned by ssl
    BIO *out = nullptr;   // to the network, owned by ssl
    ~TlsSession() { SSL_free(ssl); }
};

TlsStream::TlsStream(AsyncSockets &sockets, const QByteArray &host, quint16 port, CertificateJudge *judge)
    : m_sockets(sockets), m_host(host), m_port(port), m_judge(judge)
{
    // A name ending in a dot is the same name, and no certificate names it so.
    if (m_host.endsWith('.'))
        m_host.chop(1);
}

TlsStream::~TlsStream() { close(); }

bool TlsStream::open()
{
    close();
    m_phase = Phase::Idle;
    m_error = m_rawError = 0;
    m_eof = m_receivedAny = m_writeOwed = false;
    m_protocol.clear();
    m_validityNote.clear();
    m_socket = m_sockets.socket();
    if (m_socket == InvalidSocket) {
        m_error = m_sockets.lastError();
        return false;
    }
    m_sockets.setEventFilter(m_socket, this);
    m_alive = std::make_shared<TlsStream *>(this);
    return true;
}

void TlsStream::close()
{
    if (m_session && m_phase == Phase::Open) {
        // Says goodbye if the socket takes it now; nothing waits for it.
        SSL_shutdown(m_session->ssl);
        flush();
    }
    m_alive.reset();
    delete m_session;
    m_session = nullptr;
    m_out.clear();
    m_outPosition = 0;
    if (m_socket != InvalidSocket) {
        m_sockets.asyncSelect(m_socket, 0);
        m_sockets.closeSocket(m_socket);
        m_socket = InvalidSocket;
    }
    m_phase = Phase::Idle;
}

int TlsStream::select(int events)
{
    m_wanted = events;
    return applySelection();
}

int TlsStream::applySelection()
{
    int raw = 0;
    const bool pending = m_outPosition < m_out.size();
    switch (m_phase) {
    case Phase::Idle:
    case Phase::Connecting:
        raw = EventConnect;
        break;
    case Phase::Handshaking:
        raw = EventRead | EventClose | (pending ? EventWrite : 0);
        break;
    case Phase::Judging:
        break;
    case Phase::Open:
        raw = (m_wanted & (EventRead | EventClose)) | ((pending || (m_wanted & EventWrite)) ? EventWrite : 0);
        break;
    case Phase::Failed:
        break;
    }
    return m_sockets.asyncSelect(m_socket, raw);
}

int TlsStream::connect(const SocketAddress &peer)
{
    m_phase = Phase::Connecting;
    applySelection();
    if (m_sockets.connect(m_socket, peer) == SocketError)
        return fail(m_sockets.lastError());
    return 0;
}

bool TlsStream::flush()
{
    if (!m_session)
        return false;
    if (const size_t waiting = BIO_ctrl_pending(m_session->out)) {
        if (m_outPosition > 0 && m_outPosition == m_out.size()) {
            m_out.clear();
            m_outPosition = 0;
        }
        const qsizetype at = m_out.size();
        m_out.resize(at + qsizetype(waiting));
        const int got = BIO_read(m_session->out, m_out.data() + at, int(waiting));
        m_out.resize(at + qMax(got, 0));
    }
    while (m_outPosition < m_out.size()) {
        const int n = m_sockets.send(m_socket, m_out.constData() + m_outPosition, int(m_out.size() - m_outPosition));
        if (n == SocketError) {
            const int error = m_sockets.lastError();
            if (error == SockErr::WouldBlock) {
                applySelection();
                return true;
            }
            m_rawError = error;
            return false;
        }
        m_outPosition += n;
    }
    m_out.clear();
    m_outPosition = 0;
    return true;
}

int TlsStream::pull()
{
    if (m_eof)
        return 0;
    char buffer[kChunk];
    const int n = m_sockets.recv(m_socket, buffer, kChunk);
    if (n > 0) {
        m_receivedAny = true;
        BIO_write(m_session->in, buffer, n);
        return n;
    }
    if (n == 0) {
        m_eof = true;
        return 0;
    }
    m_rawError = m_sockets.lastError();
    return -1;
}

void TlsStream::connectEvent(SocketHandle socket, int error)
{
    SocketEventSink *const owner = m_sockets.sink();
    if (error != 0) {
        m_phase = Phase::Failed;
        m_error = error;
        if (owner && (m_wanted & EventConnect))
            owner->connectEvent(socket, error);
        return;
    }
    SSL_CTX *context = sharedContext();
    SSL *ssl = context ? SSL_new(context) : nullptr;
    if (!ssl) {
        failHandshake(SockErr::TlsHandshake);
        return;
    }
    m_session = new TlsSession;
    m_session->ssl = ssl;
    m_session->in = BIO_new(BIO_s_mem());
    m_session->out = BIO_new(BIO_s_mem());
    // An empty input buffer means "wait for more", not the end.
    BIO_set_mem_eof_return(m_session->in, -1);
    SSL_set_bio(ssl, m_session->in, m_session->out);
    SSL_set_connect_state(ssl);
    X509_VERIFY_PARAM *param = SSL_get0_param(ssl);
    if (isNumericHost(m_host)) {
        X509_VERIFY_PARAM_set1_ip_asc(param, m_host.constData());
    } else {
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        X509_VERIFY_PARAM_set1_host(param, m_host.constData(), size_t(m_host.size()));
        SSL_set_tlsext_host_name(ssl, m_host.constData());
    }
    m_phase = Phase::Handshaking;
    applySelection();
    handshake();
}

void TlsStream::handshake()
{
    ERR_clear_error();
    const int r = SSL_do_handshake(m_session->ssl);
    const int code = r == 1 ? SSL_ERROR_NONE : SSL_get_error(m_session->ssl, r);
    if (!flush()) {
        failHandshake(m_rawError);
        return;
    }
    if (r == 1) {
        finishHandshake();
        return;
    }
    if (code == SSL_ERROR_WANT_READ) {
        if (m_eof) {
            // Closed before the handshake finished: nothing there spoke TLS
            // to us, or a server that does gave up.
            failHandshake(SockErr::TlsNotOffered);
        } else if (m_rawError != 0 && m_rawError != SockErr::WouldBlock) {
            failHandshake(m_rawError);
        }
        return;
    }
    const unsigned long reason = ERR_GET_REASON(ERR_peek_error());
    // A plain Gopher server answers the hello with a menu or an error line.
    if (reason == SSL_R_WRONG_VERSION_NUMBER || reason == SSL_R_UNKNOWN_PROTOCOL
        || reason == SSL_R_PACKET_LENGTH_TOO_LONG || reason == SSL_R_RECORD_LENGTH_MISMATCH
        || reason == SSL_R_HTTP_REQUEST)
        failHandshake(SockErr::TlsNotOffered);
    else
        failHandshake(SockErr::TlsHandshake);
}

void TlsStream::finishHandshake()
{
    SSL *ssl = m_session->ssl;
    X509 *cert = SSL_get1_peer_certificate(ssl);
    if (!cert) {
        failHandshake(SockErr::TlsUntrusted);
        return;
    }
    m_fingerprint = hexFingerprint(cert);
    const Validity validity = validityOf(cert);
    m_validityNote = validity.note;
    X509_free(cert);
    const long verdict = SSL_get_verify_result(ssl);
    bool trusted = verdict == X509_V_OK && validity.note.isEmpty();
    if (!trusted && m_judge && !m_fingerprint.isEmpty()) {
        // Nothing is read or written while the judge decides, so no request
        // byte can leave before the answer.
        m_phase = Phase::Judging;
        applySelection();
        QStringList problems;
        if (verdict != X509_V_OK && verdict != X509_V_ERR_CERT_HAS_EXPIRED && verdict != X509_V_ERR_CERT_NOT_YET_VALID)
            problems << QString::fromUtf8(X509_verify_cert_error_string(verdict));
        if (!validity.problem.isEmpty())
            problems << validity.problem;
        PeerCertificate peer{m_host, m_port, m_fingerprint, problems.join(QStringLiteral("; ")), validity.problem};
        std::weak_ptr<TlsStream *> alive = m_alive;
        m_judge->judge(peer, [alive](CertificateJudge::Verdict v) {
            if (const auto stream = alive.lock(); stream && *stream)
                (*stream)->judged(v);
        });
        return;
    }
    judged(trusted ? CertificateJudge::Verdict::Trust : CertificateJudge::Verdict::Refuse);
}

void TlsStream::judged(CertificateJudge::Verdict verdict)
{
    if (m_phase != Phase::Handshaking && m_phase != Phase::Judging)
        return;
    if (verdict != CertificateJudge::Verdict::Trust) {
        failHandshake(verdict == CertificateJudge::Verdict::Cancel ? SockErr::TlsDeclined : SockErr::TlsUntrusted);
        return;
    }
    SSL *ssl = m_session->ssl;
    QString version = QString::fromLatin1(SSL_get_version(ssl));
    if (version.startsWith(QLatin1String("TLSv")))
        version = QStringLiteral("TLS ") + version.mid(4);
    // A certificate trusted out of date is still the one the user chose,
    // but the status line and the item information keep saying so.
    if (!m_validityNote.isEmpty())
        version += QStringLiteral(", ") + m_validityNote;
    m_protocol = version;
    m_phase = Phase::Open;
    applySelection();
    if (SocketEventSink *owner = m_sockets.sink(); owner && (m_wanted & EventConnect))
        owner->connectEvent(m_socket, 0);
}

void TlsStream::failHandshake(int error)
{
    m_phase = Phase::Failed;
    m_error = error;
    applySelection();
    if (SocketEventSink *owner = m_sockets.sink(); owner && (m_wanted & EventConnect))
        owner->connectEvent(m_socket, error);
}

void TlsStream::readEvent(SocketHandle socket, int event, int error)
{
    SocketEventSink *const owner = m_sockets.sink();
    if (m_phase == Phase::Handshaking) {
        for (int i = 0; i < 4 && pull() > 0; ++i) {
        }
        if (event == EventClose && error != 0) {
            failHandshake(error);
            return;
        }
        if (event == EventClose)
            m_eof = true;
        handshake();
        return;
    }
    if (m_phase != Phase::Open || !owner)
        return;
    if (event == EventClose) {
        if (m_wanted & EventClose)
            owner->readEvent(socket, EventClose, error);
        return;
    }
    if (m_wanted & EventRead)
        owner->readEvent(socket, EventRead, 0);
}

void TlsStream::writeEvent(SocketHandle socket, int)
{
    if (!flush()) {
        if (m_phase == Phase::Handshaking)
            failHandshake(m_rawError);
        return;
    }
    if (m_phase == Phase::Handshaking) {
        handshake();
        return;
    }
    if (m_phase == Phase::Open && m_outPosition >= m_out.size() && m_writeOwed) {
        m_writeOwed = false;
        applySelection();
        if (SocketEventSink *owner = m_sockets.sink(); owner && (m_wanted & EventWrite))
            owner->writeEvent(socket, 0);
    }
}

int TlsStream::send(const char *data, int length)
{
    if (m_phase != Phase::Open)
        return fail(m_phase == Phase::Failed && m_error ? m_error : SockErr::NotConnected);
    if (m_rawError != 0 && m_rawError != SockErr::WouldBlock)
        return fail(m_rawError);
    if (m_outPosition < m_out.size()) {
        if (!flush())
            return fail(m_rawError);
        if (m_outPosition < m_out.size()) {
            m_writeOwed = true;
            applySelection();
            return fail(SockErr::WouldBlock);
        }
    }
    if (length <= 0)
        return 0;
    ERR_clear_error();
    const int n = SSL_write(m_session->ssl, data, qMin(length, 16 * 1024));
    if (n <= 0)
        return fail(SockErr::ConnAborted);
    if (!flush())
        return fail(m_rawError);
    return n;
}

int TlsStream::recv(char *buffer, int length)
{
    if (m_phase != Phase::Open)
        return fail(m_phase == Phase::Failed && m_error ? m_error : SockErr::NotConnected);
    int total = 0;
    bool pulled = false;
    while (total < length) {
        ERR_clear_error();
        const int n = SSL_read(m_session->ssl, buffer + total, length - total);
        if (n > 0) {
            total += n;
            continue;
        }
        const int code = SSL_get_error(m_session->ssl, n);
        if (code == SSL_ERROR_ZERO_RETURN)
            break;   // close_notify
        if (code != SSL_ERROR_WANT_READ) {
            if (total > 0)
                break;
            return fail(SockErr::ConnAborted);
        }
        // The socket is asked at least once per call, so that it raises
        // its next read event.
        const int got = pull();
        pulled = true;
        if (got > 0)
            continue;
        if (got == 0 || total > 0)
            break;
        if (m_rawError == SockErr::WouldBlock)
            return fail(SockErr::WouldBlock);
        return fail(m_rawError);
    }
    if (!pulled && !m_eof && BIO_ctrl_pending(m_session->in) < kBacklog) {
        if (pull() < 0 && m_rawError != SockErr::WouldBlock && total == 0)
            return fail(m_rawError);
    }
    // A close without close_notify ends the stream as a plain close would:
    // the reply's own framing tells whether it was complete.
    if (total > 0 && moreToRead())
        postRead();
    return total;
}

bool TlsStream::moreToRead() const
{
    // The end counts: after close_notify the socket may stay open and
    // silent, and the reader must still learn that the stream is over.
    return SSL_pending(m_session->ssl) > 0 || BIO_ctrl_pending(m_session->in) > 0 || m_eof
           || (SSL_get_shutdown(m_session->ssl) & SSL_RECEIVED_SHUTDOWN);
}

void TlsStream::postRead()
{
    if (m_readPosted)
        return;
    m_readPosted = true;
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            m_readPosted = false;
            SocketEventSink *owner = m_sockets.sink();
            if (m_phase != Phase::Open || !owner || !(m_wanted & EventRead))
                return;
            if (moreToRead())
                owner->readEvent(m_socket, EventRead, 0);
        },
        Qt::QueuedConnection);
}
