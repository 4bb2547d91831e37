#include "platform/filewriter.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/fileerrors.h"

namespace {

// Large enough that a long text costs few system calls, small enough that
// a failing disk is noticed early in it.
constexpr qsizetype BufferSize = 64 * 1024;

} // namespace

FileWriter::~FileWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileWriter::open(const QString &path)
{
    if (m_fd >= 0)
        close();
    m_error = 0;
    m_buffer.clear();
    const QByteArray name = QFile::encodeName(path);
    do {
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        return fail(errno);
    m_buffer.reserve(BufferSize);
    return true;
}

bool FileWriter::fail(int error)
{
    if (m_error == 0)
        m_error = error ? error : EIO;
    return false;
}

bool FileWriter::write(QByteArrayView bytes)
{
    if (m_fd < 0)
        return fail(EBADF);
    if (m_error != 0)
        return false;
    if (m_buffer.size() + bytes.size() > BufferSize && !flush())
        return false;
    // Too big to gather: straight to the file.
    if (bytes.size() >= BufferSize)
        return writeAll(bytes.data(), bytes.size());
    m_buffer.append(bytes);
    return true;
}

bool FileWriter::flush()
{
    const bool ok = writeAll(m_buffer.constData(), m_buffer.size());
    m_buffer.resize(0);   // keeps the capacity
    return ok;
}

bool FileWriter::writeAll(const char *data, qsizetype left)
{
    const int error = writeWhole(m_fd, data, left);
    return error ? fail(error) : true;
}

bool FileWriter::close()
{
    if (m_fd < 0)
        return fail(EBADF);
    if (m_error == 0)
        flush();
    // Some file systems (NFS, FUSE) report a failed write only now; an
    // interrupted close has closed the descriptor all the same.
    if (::close(m_fd) != 0 && errno != EINTR)
        fail(errno);
    m_fd = -1;
    m_buffer.clear();
    return m_error == 0;
}
