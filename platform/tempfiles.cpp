#include "platform/tempfiles.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Prefixes are often made from a server's item title: a slash or NUL must
// not move the file out of the chosen directory.
QString safeNamePart(QString part)
{
    part.replace(u'/', u'_');
    part.replace(QChar(0), u'_');
    return part;
}

QString randomPart()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString part;
    for (int i = 0; i < 6; ++i)
        part += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return part;
}

} // namespace

QString createUniqueFile(const QString &dir, const QString &prefix, const QString &suffix)
{
    if (dir.isEmpty())
        return {};
    const QString directory = dir.endsWith(u'/') ? dir : dir + u'/';
    const QString safePrefix = safeNamePart(prefix);
    const QString safeSuffix = safeNamePart(suffix);
    // Only a name clash is worth another try; any other failure (no such
    // directory, no permission, disk full) would fail again the same way.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        QString name = safePrefix + randomPart() + safeSuffix;
        if (name == QStringLiteral(".") || name == QStringLiteral(".."))
            continue;
        const QString path = directory + name;
        const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_WRONLY, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}
