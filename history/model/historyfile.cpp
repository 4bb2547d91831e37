#include "history/model/historyfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text.h"
#include "platform/fileerrors.h"

namespace HistoryFile {

namespace {

constexpr char kHeader[] = "Tarnwick history 1";

bool needsEscape(char c) { return c == '%' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

QByteArray escapeField(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    static const char hex[] = "0123456789ABCDEF";
    for (char c : text) {
        if (needsEscape(c)) {
            out += '%';
            out += hex[(uchar(c) >> 4) & 0xF];
            out += hex[uchar(c) & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray unescapeField(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int hi = text[i] == '%' && i + 2 < text.size() ? hexDigitValue(text[i + 1]) : -1;
        const int lo = hi >= 0 ? hexDigitValue(text[i + 2]) : -1;
        if (lo >= 0) {
            out += char(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool readNumber(QByteArrayView field, qint64 *value)
{
    if (field.isEmpty() || field.size() > 18)
        return false;
    qint64 v = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

class Reader {
public:
    void line(QByteArrayView text)
    {
        if (!m_headerSeen) {
            m_headerSeen = true;
            m_foreign = text != QByteArrayView(kHeader);
            return;
        }
        if (m_foreign || int(m_entries.size()) >= MaxEntries)
            return;
        HistoryEntry entry = parseLine(text);
        if (!entry.url.isEmpty())
            m_entries.append(std::move(entry));
    }
    bool foreign() const { return m_foreign; }
    bool full() const { return int(m_entries.size()) >= MaxEntries; }
    QList<HistoryEntry> take() { return normalised(std::move(m_entries)); }

private:
    bool m_headerSeen = false;
    bool m_foreign = false;
    QList<HistoryEntry> m_entries;
};

} // namespace

QByteArray header() { return QByteArray(kHeader); }

HistoryEntry parseLine(QByteArrayView line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    QByteArrayView fields[4];
    for (int i = 0; i < 3; ++i) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            return {};
        fields[i] = line.first(tab);
        line = line.sliced(tab + 1);
    }
    fields[3] = line;
    HistoryEntry entry;
    qint64 count = 0;
    if (!readNumber(fields[0], &entry.time) || !readNumber(fields[1], &count) || count < 1)
        return {};
    entry.count = quint32(std::min<qint64>(count, 0xFFFFFFFF));
    entry.url = unescapeField(fields[2]);
    if (!entry.url.startsWith("<URL=gopher://") || entry.url.size() > MaxUrlBytes)
        return {};
    entry.title = unescapeField(fields[3]).left(MaxTitleBytes);
    return entry;
}

QByteArray formatLine(const HistoryEntry &entry)
{
    return QByteArray::number(entry.time) + '\t' + QByteArray::number(entry.count) + '\t' + escapeField(entry.url)
        + '\t' + escapeField(entry.title);
}

QList<HistoryEntry> normalised(QList<HistoryEntry> entries)
{
    // Stable, so that entries of the same moment keep the file's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const HistoryEntry &a, const HistoryEntry &b) { return a.time > b.time; });
    QHash<QByteArray, qsizetype> seen;
    QList<HistoryEntry> out;
    out.reserve(std::min<qsizetype>(entries.size(), MaxEntries));
    for (HistoryEntry &entry : entries) {
        const auto it = seen.constFind(entry.url);
        if (it != seen.cend()) {
            HistoryEntry &kept = out[*it];
            kept.count = quint32(std::min<quint64>(quint64(kept.count) + entry.count, 0xFFFFFFFF));
            continue;
        }
        if (out.size() >= MaxEntries)
            continue;
        seen.insert(entry.url, out.size());
        out.append(std::move(entry));
    }
    return out;
}

ReadResult parse(QByteArrayView text)
{
    Reader reader;
    while (!text.isEmpty() && !reader.full()) {
        const qsizetype end = text.indexOf('\n');
        reader.line(end < 0 ? text : text.first(end));
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
    }
    ReadResult result;
    result.status = reader.foreign() ? ReadResult::Foreign : ReadResult::Ok;
    result.entries = reader.take();
    return result;
}

ReadResult read(const QString &path, qint64 maxBytes)
{
    ReadResult result;
    // Non-blocking, so that a pipe put in the file's place cannot stall the
    // open; only a regular file is read past it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.status = errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
        result.problem = errorText(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.status = ReadResult::NotAFile;
        return result;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result.status = ReadResult::Unreadable;
        result.problem = file.errorString();
        return result;
    }
    Reader reader;
    // A line is read in pieces of the longest line an entry can have; the
    // rest of a longer one is passed over.
    constexpr qint64 kLineMax = MaxUrlBytes * 3 + MaxTitleBytes * 3 + 64;
    QByteArray buffer(kLineMax + 1, Qt::Uninitialized);
    qint64 taken = 0;
    bool skipping = false;
    bool cut = false;
    while (!reader.full()) {
        if (taken >= maxBytes) {
            cut = !file.atEnd();
            break;
        }
        const qint64 n = file.readLine(buffer.data(), buffer.size());
        if (n <= 0) {
            if (n < 0 && !file.atEnd()) {
                result.status = ReadResult::Unreadable;
                result.problem = file.errorString();
                return result;
            }
            break;
        }
        taken += n;
        const bool complete = buffer[n - 1] == '\n';
        if (!skipping && complete)
            reader.line(QByteArrayView(buffer.constData(), n - 1));
        else if (!skipping && file.atEnd())
            reader.line(QByteArrayView(buffer.constData(), n));
        skipping = !complete;
        if (reader.foreign())
            break;
    }
    result.status = reader.foreign() ? ReadResult::Foreign : (cut ? ReadResult::CutShort : ReadResult::Ok);
    result.entries = reader.take();
    return result;
}

Stamp stampOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return Stamp{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                 qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

bool write(const QString &path, const QList<HistoryEntry> &entries, QString *problem)
{
    const QFileInfo target(path);
    const QByteArray dir = QFile::encodeName(target.absolutePath()) + '/';
    const QByteArray base = QFile::encodeName(target.fileName());
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = dir + '.' + base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        // Exclusive and never through a link: whoever can write the folder
        // cannot make us write somewhere else.
        fd = ::open(temporary.constData(), O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_WRONLY, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        if (problem)
            *problem = errorText(errno);
        return false;
    }
    QByteArray text = header() + '\n';
    for (const HistoryEntry &entry : entries)
        text += formatLine(entry) + '\n';
    int error = writeWhole(fd, text.constData(), text.size());
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temporary.constData());
        if (problem)
            *problem = errorText(error);
        return false;
    }
    return true;
}

} // namespace HistoryFile
