#pragma once
// The file error causes every file message of the program shows, and their
// texts. The causes are the classic numbered ones; the system reports errno
// values, which map onto them.
#include <QString>

namespace FileError {
enum Cause : int {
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
    HardIO = 10,
    SharingViolation = 11,
    LockViolation = 12,
    DiskFull = 13,
    EndOfFile = 14,
};
}

// The cause for an errno value; any value without a cause of its own is Generic.
int fileErrorCause(int errnoValue);

// The text of a cause ("The disk is full, you will have to do some cleanup
// first." for DiskFull); Generic's text for a number outside the table.
QString fileErrorText(int cause);

// The text for an errno value: fileErrorText(fileErrorCause(errnoValue)).
QString fileErrorTextForErrno(int errnoValue);
