#pragma once
// One TCP exchange on behalf of one document: the request to send (and an
// optional upload after it), the socket, and the last chunk received. It
// knows its document only by transaction id.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include "core/bookmark.h"
#include <memory>

#include "platform/bytestream.h"
#include "platform/socketaddress.h"
#include "platform/sockets.h"

namespace TransState {
enum : int {
    Created = 0,
    Receiving = 2,
    Sending = 3,
    RequestSent = 4,
    Closed = 5,
    Error = 6,
    Cancelled = 7,
    SendWouldBlock = 8,
};
}

class CTransaction {
public:
    // Makes the socket; on failure the state is Error and lastError says why.
    CTransaction(const CBookmark &item, AsyncSockets &sockets);
    // The same over the given transport.
    CTransaction(const CBookmark &item, std::unique_ptr<ByteStream> stream);
    ~CTransaction();
    CTransaction(const CTransaction &) = delete;
    CTransaction &operator=(const CTransaction &) = delete;

    // Outcome of a send step the caller must report.
    struct SendOutcome {
        bool uploadReadFailed = false;
        int uploadErrno = 0;
        // How much of the file had been read when it failed.
        quint32 uploadBytesRead = 0;
    };
    // Sends as much of the request, the upload and its end line as the
    // socket takes now.
    SendOutcome sendStep();
    // One receive; its bytes are in received() until the next call.
    void receiveStep();

    // Stops the events and closes the socket (once).
    void closeSocket();
    // A fresh socket in place of one whose connect failed, for the next
    // address of the host: a socket is not connected twice. False, with
    // lastError set, when none can be made.
    bool renewSocket();

    CBookmark item;
    quint32 transactionId = 0;
    quint16 eventKey = 0;
    LookupHandle lookupHandle = 0;
    SocketAddress peer;
    // The host's further addresses, tried in turn when a connect fails.
    QList<SocketAddress> otherAddresses;
    quint32 bytesSent = 0;
    quint32 bytesToSend = 0;
    int lastError = 0;
    int uploadFile = -1;
    quint32 uploadSize = 0;
    bool terminateUpload = true;
    int state = TransState::Created;
    bool closed = false;
    // Set when the engine has let go of it; the object lives on only until
    // the step that is running returns.
    bool destroyed = false;

    SocketHandle socket() const { return m_stream->handle(); }
    ByteStream &stream() { return *m_stream; }
    int receiveBufferSize() const { return m_receiveSize; }
    int sendChunk() const { return m_sendChunk; }
    QByteArrayView received() const { return m_received; }

private:
    bool sendUploadTerminator();

    std::unique_ptr<ByteStream> m_stream;
    quint32 m_requestSent = 0;
    quint32 m_uploadRead = 0;
    quint32 m_uploadSent = 0;
    quint32 m_bufferPosition = 0;
    // The end line after the upload, chosen from the file's last byte and
    // kept so that a blocked send repeats the same line.
    QByteArray m_terminator;
    quint32 m_terminatorSent = 0;
    bool m_terminatorPending = false;
    QByteArray m_buffer;
    QByteArrayView m_received;
    int m_receiveSize = 4096;
    int m_sendChunk = 4096;
};
