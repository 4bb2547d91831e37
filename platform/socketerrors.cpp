#include "platform/socketerrors.h"

#include <QCoreApplication>
#include <cerrno>
#include <netdb.h>

namespace {

struct ErrorText {
    int code;
    const char *text;
};

// Sorted by code so the lookup can stop early. A translation keeps the
// bracketed number: users and help pages quote it.
constexpr ErrorText kTexts[] = {
    {0, QT_TRANSLATE_NOOP("SocketErrors", "[0] No Error")},
    {10004, QT_TRANSLATE_NOOP("SocketErrors", "[10004] Interrupted system call")},
    {10009, QT_TRANSLATE_NOOP("SocketErrors", "[10009] Bad file number")},
    {10013, QT_TRANSLATE_NOOP("SocketErrors", "[10013] Permission denied")},
    {10014, QT_TRANSLATE_NOOP("SocketErrors", "[10014] Bad address")},
    {10022, QT_TRANSLATE_NOOP("SocketErrors", "[10022] Invalid argument")},
    {10024, QT_TRANSLATE_NOOP("SocketErrors", "[10024] Too many open files")},
    {10035, QT_TRANSLATE_NOOP("SocketErrors", "[10035] Operation would block")},
    {10036, QT_TRANSLATE_NOOP("SocketErrors", "[10036] Operation now in progress")},
    {10037, QT_TRANSLATE_NOOP("SocketErrors", "[10037] Operation already in progress")},
    {10038, QT_TRANSLATE_NOOP("SocketErrors", "[10038] Socket operation on non-socket")},
    {10039, QT_TRANSLATE_NOOP("SocketErrors", "[10039] Destination address required")},
    {10040, QT_TRANSLATE_NOOP("SocketErrors", "[10040] Message too long")},
    {10041, QT_TRANSLATE_NOOP("SocketErrors", "[10041] Protocol wrong type for socket")},
    {10042, QT_TRANSLATE_NOOP("SocketErrors", "[10042] Bad protocol option")},
    {10043, QT_TRANSLATE_NOOP("SocketErrors", "[10043] Protocol not supported")},
    {10044, QT_TRANSLATE_NOOP("SocketErrors", "[10044] Socket type not supported")},
    {10045, QT_TRANSLATE_NOOP("SocketErrors", "[10045] Operation not supported on socket")},
    {10046, QT_TRANSLATE_NOOP("SocketErrors", "[10046] Protocol family not supported")},
    {10047, QT_TRANSLATE_NOOP("SocketErrors", "[10047] Address family not supported by protocol family")},
    {10048, QT_TRANSLATE_NOOP("SocketErrors", "[10048] Address already in use")},
    {10049, QT_TRANSLATE_NOOP("SocketErrors", "[10049] Can't assign requested address")},
    {10050, QT_TRANSLATE_NOOP("SocketErrors", "[10050] Network is down")},
    {10051, QT_TRANSLATE_NOOP("SocketErrors", "[10051] Network is unreachable")},
    {10052, QT_TRANSLATE_NOOP("SocketErrors", "[10052] Net dropped connection or reset")},
    {10053, QT_TRANSLATE_NOOP("SocketErrors", "[10053] Software caused connection abort")},
    {10054, QT_TRANSLATE_NOOP("SocketErrors", "[10054] Connection reset by peer")},
    {10055, QT_TRANSLATE_NOOP("SocketErrors", "[10055] No buffer space available")},
    {10056, QT_TRANSLATE_NOOP("SocketErrors", "[10056] Socket is already connected")},
    {10057, QT_TRANSLATE_NOOP("SocketErrors", "[10057] Socket is not connected")},
    {10058, QT_TRANSLATE_NOOP("SocketErrors", "[10058] Can't send after socket shutdown")},
    {10059, QT_TRANSLATE_NOOP("SocketErrors", "[10059] Too many references, can't splice")},
    {10060, QT_TRANSLATE_NOOP("SocketErrors", "[10060] Connection timed out")},
    {10061, QT_TRANSLATE_NOOP("SocketErrors", "[10061] Connection refused")},
    {10062, QT_TRANSLATE_NOOP("SocketErrors", "[10062] Too many levels of symbolic links")},
    {10063, QT_TRANSLATE_NOOP("SocketErrors", "[10063] File name too long")},
    {10064, QT_TRANSLATE_NOOP("SocketErrors", "[10064] Host is down")},
    {10065, QT_TRANSLATE_NOOP("SocketErrors", "[10065] No Route to Host")},
    {10066, QT_TRANSLATE_NOOP("SocketErrors", "[10066] Directory not empty")},
    {10067, QT_TRANSLATE_NOOP("SocketErrors", "[10067] Too many processes")},
    {10068, QT_TRANSLATE_NOOP("SocketErrors", "[10068] Too many users")},
    {10069, QT_TRANSLATE_NOOP("SocketErrors", "[10069] Disc Quota Exceeded")},
    {10070, QT_TRANSLATE_NOOP("SocketErrors", "[10070] Stale NFS file handle")},
    {10071, QT_TRANSLATE_NOOP("SocketErrors", "[10071] Too many levels of remote in path")},
    {10091, QT_TRANSLATE_NOOP("SocketErrors", "[10091] Network SubSystem is unavailable")},
    {10092, QT_TRANSLATE_NOOP("SocketErrors", "[10092] WINSOCK DLL Version out of range")},
    {10093, QT_TRANSLATE_NOOP("SocketErrors", "[10093] Successful WSASTARTUP not yet performed")},
    {11001, QT_TRANSLATE_NOOP("SocketErrors", "[11001] Host not found")},
    {11002, QT_TRANSLATE_NOOP("SocketErrors", "[11002] Non-Authoritative Host not found")},
    {11003, QT_TRANSLATE_NOOP("SocketErrors", "[11003] Non-Recoverable errors: FORMERR, REFUSED, NOTIMP")},
    {11004, QT_TRANSLATE_NOOP("SocketErrors", "[11004] Valid name, no data record of requested type")},
    {12001, QT_TRANSLATE_NOOP("SocketErrors", "[12001] The server does not offer TLS")},
    {12002, QT_TRANSLATE_NOOP("SocketErrors", "[12002] The TLS handshake failed")},
    {12003, QT_TRANSLATE_NOOP("SocketErrors", "[12003] The server's certificate is not trusted")},
    {12004, QT_TRANSLATE_NOOP("SocketErrors", "[12004] The certificate was not accepted")},
    {12005, QT_TRANSLATE_NOOP("SocketErrors", "[12005] The server answered with TLS")},
};

} // namespace

int socketErrorFromErrno(int err)
{
    switch (err) {
    case 0: return SockErr::NoError;
    case EINTR: return SockErr::Interrupted;
    case EBADF: return SockErr::BadFile;
    case EACCES:
    case EPERM: return SockErr::Access;   // connect() gives EPERM when a firewall rule refuses
    case EFAULT: return SockErr::Fault;
    case EINVAL: return SockErr::Invalid;
    case EMFILE:
    case ENFILE: return SockErr::TooManyFiles;
    // The connection steps treat "in progress" of a non-blocking connect the
    // same as a full send buffer: wait for the event.
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EINPROGRESS: return SockErr::WouldBlock;
    case EALREADY: return SockErr::Already;
    case ENOTSOCK: return SockErr::NotSocket;
    case EDESTADDRREQ: return SockErr::DestAddrRequired;
    case EMSGSIZE: return SockErr::MsgSize;
    case EPROTOTYPE: return SockErr::ProtoType;
    case ENOPROTOOPT: return SockErr::NoProtoOpt;
    case EPROTONOSUPPORT: return SockErr::ProtoNotSupported;
    case ESOCKTNOSUPPORT: return SockErr::SocketTypeNotSupported;
    case EOPNOTSUPP: return SockErr::OpNotSupported;
    case EPFNOSUPPORT: return SockErr::ProtoFamilyNotSupported;
    case EAFNOSUPPORT: return SockErr::AddrFamilyNotSupported;
    case EADDRINUSE: return SockErr::AddrInUse;
    case EADDRNOTAVAIL: return SockErr::AddrNotAvailable;
    case ENETDOWN: return SockErr::NetDown;
    case ENETUNREACH: return SockErr::NetUnreachable;
    case ENETRESET: return SockErr::NetReset;
    case ECONNABORTED: return SockErr::ConnAborted;
    case ECONNRESET: return SockErr::ConnReset;
    case ENOBUFS:
    case ENOMEM: return SockErr::NoBufs;
    case EISCONN: return SockErr::IsConnected;
    case ENOTCONN: return SockErr::NotConnected;
    case EPIPE:
    case ESHUTDOWN: return SockErr::Shutdown;
    case ETOOMANYREFS: return SockErr::TooManyRefs;
    case ETIMEDOUT: return SockErr::TimedOut;
    case ECONNREFUSED: return SockErr::ConnRefused;
    case ELOOP: return SockErr::Loop;
    case ENAMETOOLONG: return SockErr::NameTooLong;
    case EHOSTDOWN: return SockErr::HostDown;
    case EHOSTUNREACH: return SockErr::HostUnreachable;
    case ENOTEMPTY: return SockErr::NotEmpty;
    case EUSERS: return SockErr::Users;
    case EDQUOT: return SockErr::DiskQuota;
    case ESTALE: return SockErr::Stale;
    case EREMOTE: return SockErr::Remote;
    default:
        // No counterpart: keep the system's own number, which lies below the
        // table's range and so reads as an unspecified error, never as a wrong one.
        return err;
    }
}

int socketErrorFromGai(int gaiCode, int savedErrno)
{
    switch (gaiCode) {
    case 0: return SockErr::NoError;
    case EAI_NONAME: return SockErr::HostNotFound;
#ifdef EAI_NODATA
    case EAI_NODATA: return SockErr::NoData;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY: return SockErr::NoData;
#endif
    case EAI_AGAIN: return SockErr::TryAgain;
    case EAI_FAIL: return SockErr::NoRecovery;
    case EAI_MEMORY: return SockErr::NoBufs;
    case EAI_SYSTEM: {
        const int mapped = socketErrorFromErrno(savedErrno);
        return mapped == 0 ? int(SockErr::NoRecovery) : mapped;
    }
    case EAI_FAMILY: return SockErr::AddrFamilyNotSupported;
    case EAI_SOCKTYPE: return SockErr::SocketTypeNotSupported;
    case EAI_BADFLAGS:
    case EAI_SERVICE: return SockErr::Invalid;
    default: return SockErr::NoRecovery;
    }
}

QString socketErrorText(int code)
{
    for (const ErrorText &entry : kTexts) {
        if (entry.code == code)
            return QCoreApplication::translate("SocketErrors", entry.text);
        if (entry.code > code)
            break;
    }
    return QCoreApplication::translate("SocketErrors", "Unspecified WinSock error %1").arg(code);
}
