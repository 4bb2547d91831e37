#pragma once
// Why a file operation failed, in the client's own numbering of causes: the
// file error messages show the text of string 200 + the cause.

namespace FileErrorCause {
enum : int {
    None = 0,
    Generic = 1,
    FileNotFound = 2,
    BadPath = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidFile = 6,
    RemoveCurrentDir = 7,
    DirectoryFull = 8,
    BadSeek = 9,
    HardwareError = 10,
    SharingViolation = 11,
    LockViolation = 12,
    DiskFull = 13,
    EndOfFile = 14,
};
}

// The cause of a failure the system reported with errno `error`.
int fileErrorCause(int error);

// Writes all size bytes to fd, going on after interrupted and partial
// writes: 0, or the errno that stopped it (ENOSPC when the system took
// nothing, as a full disk does without saying so).
int writeWhole(int fd, const char *data, long long size);
