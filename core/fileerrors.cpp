#include "core/fileerrors.h"

#include <cerrno>

int fileErrorCause(int errnoValue)
{
    switch (errnoValue) {
    case 0: return FileError::None;
    case ENOENT: return FileError::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EISDIR: return FileError::BadPath;
    case EMFILE:
    case ENFILE: return FileError::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return FileError::AccessDenied;
    case EBADF: return FileError::InvalidFile;
    case EBUSY: return FileError::RemoveCurrentDir;
    case EMLINK: return FileError::DirectoryFull;
    case ESPIPE:
    case EOVERFLOW: return FileError::BadSeek;
    case EIO: return FileError::HardIO;
    case ETXTBSY: return FileError::SharingViolation;
    case ENOLCK:
    case EDEADLK: return FileError::LockViolation;
    // A file that may grow no further is, to the user, a full disk.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileError::DiskFull;
    default: return FileError::Generic;
    }
}

QString fileErrorText(int cause)
{
    switch (cause) {
    case FileError::None: return QStringLiteral("No error occurred.");
    case FileError::FileNotFound: return QStringLiteral("The file could not be located.");
    case FileError::BadPath: return QStringLiteral("All or part of the path is invalid.");
    case FileError::TooManyOpenFiles:
        return QStringLiteral("You cannot open any more files before closing some first.");
    case FileError::AccessDenied: return QStringLiteral("You don't have the right permission to open that file.");
    case FileError::InvalidFile: return QStringLiteral("There was an attempt to use an invalid file handle.");
    case FileError::RemoveCurrentDir: return QStringLiteral("The current working directory cannot be removed.");
    case FileError::DirectoryFull:
        return QStringLiteral("You cannot create any more files in this directory without deleting some first.");
    case FileError::BadSeek: return QStringLiteral("There was an error while trying to set the file pointer.");
    case FileError::HardIO: return QStringLiteral("There was a hardware error, probably disk.");
    case FileError::SharingViolation: return QStringLiteral("SHARE.EXE was not loaded, or part of the file is locked.");
    case FileError::LockViolation:
        return QStringLiteral("There was an attempt to lock part of the file that was already locked.");
    case FileError::DiskFull: return QStringLiteral("The disk is full, you will have to do some cleanup first.");
    case FileError::EndOfFile: return QStringLiteral("The end of the file was reached.");
    default: return QStringLiteral("An unspecified error occurred.");
    }
}

QString fileErrorTextForErrno(int errnoValue) { return fileErrorText(fileErrorCause(errnoValue)); }
