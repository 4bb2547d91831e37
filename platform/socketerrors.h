#pragma once
#include <QString>

// Error numbers in the classic sockets numbering, which every message of the
// client uses.
namespace SockErr {
enum : int {
    NoError = 0,
    Interrupted = 10004,
    BadFile = 10009,
    Access = 10013,
    Fault = 10014,
    Invalid = 10022,
    TooManyFiles = 10024,
    WouldBlock = 10035,
    InProgress = 10036,
    Already = 10037,
    NotSocket = 10038,
    DestAddrRequired = 10039,
    MsgSize = 10040,
    ProtoType = 10041,
    NoProtoOpt = 10042,
    ProtoNotSupported = 10043,
    SocketTypeNotSupported = 10044,
    OpNotSupported = 10045,
    ProtoFamilyNotSupported = 10046,
    AddrFamilyNotSupported = 10047,
    AddrInUse = 10048,
    AddrNotAvailable = 10049,
    NetDown = 10050,
    NetUnreachable = 10051,
    NetReset = 10052,
    ConnAborted = 10053,
    ConnReset = 10054,
    NoBufs = 10055,
    IsConnected = 10056,
    NotConnected = 10057,
    Shutdown = 10058,
    TooManyRefs = 10059,
    TimedOut = 10060,
    ConnRefused = 10061,
    Loop = 10062,
    NameTooLong = 10063,
    HostDown = 10064,
    HostUnreachable = 10065,
    NotEmpty = 10066,
    ProcLimit = 10067,
    Users = 10068,
    DiskQuota = 10069,
    Stale = 10070,
    Remote = 10071,
    SysNotReady = 10091,
    VersionNotSupported = 10092,
    NotInitialised = 10093,
    HostNotFound = 11001,
    TryAgain = 11002,
    NoRecovery = 11003,
    NoData = 11004,
    // The secure transport's own failures, beyond the classic table.
    TlsNotOffered = 12001,
    TlsHandshake = 12002,
    TlsUntrusted = 12003,
    TlsDeclined = 12004,
    // A TLS server's answer where a plain reply was wanted.
    TlsAnswered = 12005,
};
}

int socketErrorFromErrno(int err);
int socketErrorFromGai(int gaiCode, int savedErrno);
// "[10061] Connection refused"; "Unspecified WinSock error %d" for unknown codes.
QString socketErrorText(int code);
