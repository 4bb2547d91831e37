#include "platform/truststore.h"

#include "platform/fileerrors.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Far more than anyone trusts by hand; a bigger file is not ours.
constexpr qsizetype kMaxFileSize = 1 << 20;

QString systemError(const QString &what, int err)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
}

}

QByteArray TrustStore::normalFingerprint(const QByteArray &text)
{
    const QByteArray t = text.trimmed();
    if (t.size() != 7 + 64 || t.left(7).toUpper() != "SHA256:")
        return {};
    QByteArray hex = t.mid(7).toLower();
    for (const char c : hex) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return {};
    }
    return "SHA256:" + hex;
}

QList<TrustStore::Entry> TrustStore::entries() const
{
    QList<Entry> result;
    // A link in its place is not followed: it could point anywhere.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return result;
    QByteArray bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || bytes.size() + n > kMaxFileSize)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    for (const QByteArray &line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 3)
            continue;
        bool ok = false;
        const uint port = fields[1].toUInt(&ok);
        const QByteArray fingerprint = normalFingerprint(fields[2]);
        if (!ok || port < 1 || port > 65535 || fingerprint.isEmpty())
            continue;
        result.append({fields[0].toLower(), quint16(port), fingerprint});
    }
    return result;
}

TrustStore::Match TrustStore::check(const QByteArray &host, quint16 port, const QByteArray &fingerprint,
                                    QByteArray *stored) const
{
    const QByteArray name = host.toLower();
    for (const Entry &e : entries()) {
        if (e.host != name || e.port != port)
            continue;
        if (stored)
            *stored = e.fingerprint;
        return e.fingerprint == normalFingerprint(fingerprint) ? Match::Trusted : Match::Changed;
    }
    return Match::Unknown;
}

bool TrustStore::add(const Entry &entry, QString *error)
{
    Entry e{entry.host.toLower(), entry.port, normalFingerprint(entry.fingerprint)};
    if (e.host.isEmpty() || e.host.contains(' ') || e.host.contains('\n') || e.fingerprint.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("TrustStore", "Not a host and certificate fingerprint that can be stored.");
        return false;
    }
    QList<Entry> all = entries();
    all.removeIf([&e](const Entry &x) { return x.host == e.host && x.port == e.port; });
    all.append(e);
    return write(all, error);
}

bool TrustStore::remove(const QByteArray &host, quint16 port, QString *error)
{
    QList<Entry> all = entries();
    const QByteArray name = host.toLower();
    all.removeIf([&](const Entry &x) { return x.host == name && x.port == port; });
    return write(all, error);
}

bool TrustStore::write(const QList<Entry> &entries, QString *error)
{
    QByteArray bytes;
    for (const Entry &e : entries)
        bytes += e.host + ' ' + QByteArray::number(e.port) + ' ' + e.fingerprint + '\n';
    const QByteArray target = QFile::encodeName(m_path);
    const QString folder = QFileInfo(m_path).absolutePath();
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    // A new file of our own beside the old one, then renamed over it: a
    // reader sees the old list or the new one, and a link put where the
    // file lives is replaced, never followed.
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = systemError(QCoreApplication::translate("TrustStore", "Cannot create a file in %1").arg(folder), errno);
        return false;
    }
    int writeErrno = writeWhole(fd, bytes.constData(), bytes.size());
    if (writeErrno == 0 && ::fsync(fd) != 0)
        writeErrno = errno;
    const bool written = writeErrno == 0;
    ::close(fd);
    if (!written || ::rename(temporary.constData(), target.constData()) != 0) {
        const int err = written ? errno : writeErrno;
        ::unlink(temporary.constData());
        if (error)
            *error = systemError(QCoreApplication::translate("TrustStore", "Cannot write %1").arg(m_path), err);
        return false;
    }
    return true;
}
