#include "gopherplus/model/configlines.h"

#include <QFile>

#include "platform/fileerrors.h"
#include "resources/stringtable.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr qsizetype kMaxFileSize = 16 * 1024 * 1024;
}

QList<QByteArray> configFileLines(const QByteArray &content, qsizetype limit)
{
    QList<QByteArray> lines;
    QByteArray line;
    bool cut = false;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const char c = content[i];
        const bool lineEnd = c == '\n' || (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n');
        if (lineEnd) {
            if (c == '\r')
                ++i;
            if (!(cut && line.isEmpty()))
                lines.append(line);
            line.clear();
            cut = false;
            continue;
        }
        line.append(c);
        cut = false;
        if (line.size() == limit) {
            lines.append(line);
            line.clear();
            cut = true;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

ConfigPair splitConfigLine(const QByteArray &line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return {line, {}};
    qsizetype end = eq + 1;
    while (end < line.size() && line[end] != '=' && line[end] != '\r' && line[end] != '\n')
        ++end;
    return {line.left(eq), line.mid(eq + 1, end - eq - 1)};
}

ConfigFileRead readConfigFile(const QString &path)
{
    ConfigFileRead result;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    char buffer[8192];
    while (result.content.size() < kMaxFileSize) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.error = errno;
            break;
        }
        if (n == 0)
            break;
        result.content.append(buffer, n);
    }
    ::close(fd);
    if (result.error)
        result.content.clear();
    return result;
}

int writeConfigFile(const QString &path, const QByteArray &content)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    int error = writeWhole(fd, content.constData(), content.size());
    if (::close(fd) != 0 && !error)
        error = errno;
    return error;
}

QString configFileErrorText(int errnoValue) { return stringText(200 + fileErrorCause(errnoValue)); }
