#include "platform/fileerrors.h"

#include <cerrno>
#include <unistd.h>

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

int writeWhole(int fd, const char *data, long long size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        size -= n;
    }
    return 0;
}
