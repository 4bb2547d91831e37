#include "platform/fileerrors.h"

#include <cerrno>

int fileErrorCause(int error)
{
    switch (error) {
    case 0: return FileErrorCause::None;
    case ENOENT: return FileErrorCause::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return FileErrorCause::BadPath;
    case EMFILE:
    case ENFILE: return FileErrorCause::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return FileErrorCause::AccessDenied;
    case EBADF: return FileErrorCause::InvalidFile;
    case EBUSY:
    case ETXTBSY: return FileErrorCause::SharingViolation;
    case ESPIPE: return FileErrorCause::BadSeek;
    case EIO:
    case ENXIO:
    case ENODEV: return FileErrorCause::HardwareError;
    case EDEADLK:
    case ENOLCK: return FileErrorCause::LockViolation;
    // A file at its size limit cannot grow either: to the user it is space.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileErrorCause::DiskFull;
    default: return FileErrorCause::Generic;
    }
}
