#include "core/transaction.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

#include "platform/socketerrors.h"

namespace {
constexpr int kMinReceiveSize = 1 << 20;
}

CTransaction::CTransaction(const CBookmark &source, AsyncSockets &sockets)
    : CTransaction(source, std::make_unique<PlainStream>(sockets))
{
}

CTransaction::CTransaction(const CBookmark &source, std::unique_ptr<ByteStream> stream) : m_stream(std::move(stream))
{
    source.copyInto(item);
    if (!m_stream->open()) {
        state = TransState::Error;
        lastError = m_stream->lastError();
        closed = true;
        return;
    }
    int size = 0;
    if (m_stream->receiveBufferSize(&size) != 0 || size <= 0)
        size = 4096;
    // The kernel's buffer grows past what it reports at the start; a read
    // as large as a file block takes a whole burst in one call and hands
    // the document one large write.
    m_receiveSize = std::max(size, kMinReceiveSize);
    int chunk = 0;
    if (m_stream->sendBufferSize(&chunk) != 0 || chunk <= 0 || chunk >= m_receiveSize)
        chunk = m_receiveSize;
    m_sendChunk = chunk;
    m_buffer.resize(m_receiveSize);
}

CTransaction::~CTransaction()
{
    closeSocket();
    if (uploadFile >= 0)
        ::close(uploadFile);
}

void CTransaction::closeSocket()
{
    if (!closed)
        m_stream->close();
    closed = true;
    m_buffer = QByteArray();
    m_received = {};
}

bool CTransaction::renewSocket()
{
    if (closed)
        return false;
    if (!m_stream->open()) {
        lastError = m_stream->lastError();
        closed = true;
        return false;
    }
    return true;
}

bool CTransaction::sendUploadTerminator()
{
    while (m_terminatorSent < quint32(m_terminator.size())) {
        const int n = m_stream->send(m_terminator.constData() + m_terminatorSent,
                                     int(m_terminator.size() - m_terminatorSent));
        if (n == SocketError) {
            lastError = m_stream->lastError();
            state = lastError == SockErr::WouldBlock ? TransState::SendWouldBlock : TransState::Error;
            return false;
        }
        m_terminatorSent += quint32(n);
        bytesSent += quint32(n);
    }
    m_terminatorPending = false;
    return true;
}

CTransaction::SendOutcome CTransaction::sendStep()
{
    SendOutcome outcome;
    if (closed || state == TransState::RequestSent || state == TransState::Error
        || state == TransState::Closed || state == TransState::Cancelled)
        return outcome;
    state = TransState::Sending;
    const QByteArray request = item.request();
    const quint32 requestLength = quint32(request.size());
    const bool hasUpload = uploadFile >= 0 && uploadSize > 0;

    while (state == TransState::Sending) {
        if (m_requestSent < requestLength) {
            const int n = m_stream->send(request.constData() + m_requestSent,
                                         int(requestLength - m_requestSent));
            if (n == SocketError) {
                lastError = m_stream->lastError();
                state = lastError == SockErr::WouldBlock ? TransState::SendWouldBlock : TransState::Error;
                break;
            }
            m_requestSent += quint32(n);
            bytesSent += quint32(n);
            if (m_requestSent >= requestLength && !hasUpload)
                state = TransState::RequestSent;
        } else if (hasUpload && m_terminatorPending) {
            if (sendUploadTerminator())
                state = TransState::RequestSent;
        } else if (hasUpload && m_uploadSent < uploadSize) {
            if (m_uploadSent >= m_uploadRead) {
                const quint32 want = qMin<quint32>(quint32(m_sendChunk), uploadSize - m_uploadRead);
                ssize_t got;
                do {
                    got = ::read(uploadFile, m_buffer.data(), want);
                } while (got < 0 && errno == EINTR);
                if (got <= 0) {
                    // A file that shrank since its size was taken is a read
                    // failure too: the byte count already went out.
                    outcome.uploadReadFailed = true;
                    outcome.uploadErrno = got < 0 ? errno : 0;
                    outcome.uploadBytesRead = m_uploadRead;
                    state = TransState::Error;
                    break;
                }
                m_uploadRead += quint32(got);
                m_bufferPosition = 0;
            }
            const quint32 pending = m_uploadRead - m_uploadSent;
            const int n = m_stream->send(m_buffer.constData() + m_bufferPosition, int(pending));
            if (n == SocketError) {
                lastError = m_stream->lastError();
                state = lastError == SockErr::WouldBlock ? TransState::SendWouldBlock : TransState::Error;
                break;
            }
            m_uploadSent += quint32(n);
            m_bufferPosition += quint32(n);
            bytesSent += quint32(n);
            if (m_uploadSent >= uploadSize) {
                if (terminateUpload) {
                    const char last = m_buffer.at(int(m_bufferPosition) - 1);
                    m_terminator = (last == '\r' || last == '\n') ? QByteArray(".\r\n") : QByteArray("\r\n.\r\n");
                    m_terminatorSent = 0;
                    m_terminatorPending = true;
                    if (sendUploadTerminator())
                        state = TransState::RequestSent;
                } else {
                    state = TransState::RequestSent;
                }
            }
        } else {
            state = TransState::RequestSent;
        }
    }

    if (hasUpload && (state == TransState::RequestSent || state == TransState::Error)) {
        ::close(uploadFile);
        uploadFile = -1;
    }
    return outcome;
}

void CTransaction::receiveStep()
{
    m_received = {};
    if (state == TransState::Cancelled || closed)
        return;
    state = TransState::Receiving;
    const int n = m_stream->recv(m_buffer.data(), m_receiveSize);
    if (n > 0) {
        m_received = QByteArrayView(m_buffer.constData(), n);
    } else if (n == 0) {
        state = TransState::Closed;
    } else {
        lastError = m_stream->lastError();
        if (lastError == SockErr::WouldBlock)
            return;
        state = (lastError == SockErr::Shutdown || lastError == SockErr::ConnReset) ? TransState::Closed
                                                                                    : TransState::Error;
    }
}
