#include "platform/profile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstdint>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A changed file is noticed by reads within this time; checking on every read
// would make a burst of reads cost one stat each.
constexpr qint64 kRecheckIntervalMs = 1000;
// Another copy holds the write lock only while it replaces the file; if it
// takes longer than this something is wrong with it, and we write anyway.
constexpr int kLockWaitMs = 2000;
// Beyond this the file is not a settings file: read only its start, so a
// stray huge file cannot exhaust memory.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimmedBlanks(const QByteArray &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return (begin == 0 && end == text.size()) ? text : text.mid(begin, end - begin);
}

// A name or value must stay on its own line: a value taken from a server
// could otherwise plant sections and keys of its own.
QByteArray singleLine(const QByteArray &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n')
            return text.left(i);
    }
    return text;
}

QByteArray nameKey(const QByteArray &name) { return trimmedBlanks(singleLine(name)).toLower(); }

struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};

    static FileIdentity of(const struct stat &st)
    {
        FileIdentity id;
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.size = st.st_size;
        id.mtime = st.st_mtim;
        id.ctime = st.st_ctim;
        return id;
    }
    bool operator==(const FileIdentity &o) const
    {
        if (exists != o.exists)
            return false;
        if (!exists)
            return true;
        return device == o.device && inode == o.inode && size == o.size
               && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec
               && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

FileIdentity identityOfPath(const QByteArray &path)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return {};
    return FileIdentity::of(st);
}

QByteArray readAllFrom(int fd)
{
    QByteArray data;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        qint64 room = kMaxFileBytes - data.size();
        data.append(buffer, qMin<qint64>(n, room));
        if (data.size() >= kMaxFileBytes)
            break;
    }
    return data;
}

bool writeAllTo(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

size_t contentHash(const QByteArray &data) { return qHashBits(data.constData(), size_t(data.size()), 0x5eed); }

// ---------------------------------------------------------------------------
// The file in memory: every line is kept, so a rewrite changes only the lines
// whose keys were written.

struct Line {
    QByteArray raw;        // exact bytes (no line end) as they go to disk
    QByteArray key;        // trimmed key as spelled; empty when not a key line
    QByteArray value;      // trimmed value
    bool removed = false;  // removals are marked and compacted later, so that
                           // many removals do not shift the section many times
};

struct Section {
    bool hasHeader = true;  // the lines before the first header have none
    QByteArray header;      // the header line as it came
    std::vector<Line> lines;
    QHash<QByteArray, qsizetype> keyIndex;  // lower-cased key -> first live line
    qsizetype lastKeyLine = -1;
    qsizetype removedCount = 0;
    bool hasDuplicateKeys = false;

    void addParsedLine(const QByteArray &raw)
    {
        Line line;
        line.raw = raw;
        const QByteArray trimmed = trimmedBlanks(raw);
        const qsizetype eq = trimmed.indexOf('=');
        if (hasHeader && eq > 0 && !trimmed.startsWith(';')) {
            line.key = trimmedBlanks(trimmed.left(eq));
            line.value = trimmedBlanks(trimmed.mid(eq + 1));
        }
        lines.push_back(std::move(line));
        if (!lines.back().key.isEmpty()) {
            const qsizetype at = qsizetype(lines.size()) - 1;
            const QByteArray lowered = lines.back().key.toLower();
            if (keyIndex.contains(lowered))
                hasDuplicateKeys = true;
            else
                keyIndex.insert(lowered, at);
            lastKeyLine = at;
        }
    }

    const Line *find(const QByteArray &loweredKey) const
    {
        auto it = keyIndex.constFind(loweredKey);
        return it == keyIndex.cend() ? nullptr : &lines[size_t(*it)];
    }

    qsizetype insertionPoint() const
    {
        if (lastKeyLine >= 0)
            return lastKeyLine + 1;
        qsizetype at = qsizetype(lines.size());
        while (at > 0 && (lines[size_t(at - 1)].removed || trimmedBlanks(lines[size_t(at - 1)].raw).isEmpty()))
            --at;
        return at;
    }

    void set(const QByteArray &key, const QByteArray &loweredKey, const QByteArray &value)
    {
        auto it = keyIndex.find(loweredKey);
        if (it != keyIndex.end()) {
            Line &line = lines[size_t(*it)];
            line.value = value;
            line.raw = line.key + '=' + value;
            return;
        }
        const qsizetype at = insertionPoint();
        Line line;
        line.key = key;
        line.value = value;
        line.raw = key + '=' + value;
        lines.insert(lines.begin() + at, std::move(line));
        // Only lines after the last key move, and none of them is a key.
        keyIndex.insert(loweredKey, at);
        lastKeyLine = at;
    }

    void remove(const QByteArray &loweredKey)
    {
        auto it = keyIndex.find(loweredKey);
        if (it == keyIndex.end())
            return;
        lines[size_t(*it)].removed = true;
        keyIndex.erase(it);
        ++removedCount;
        if (hasDuplicateKeys) {
            // A second line with the same key now becomes the visible one.
            for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
                if (!lines[size_t(i)].removed && !lines[size_t(i)].key.isEmpty()
                    && lines[size_t(i)].key.toLower() == loweredKey) {
                    keyIndex.insert(loweredKey, i);
                    break;
                }
            }
        }
        if (removedCount > 64 && removedCount * 2 > qsizetype(lines.size()))
            compact();
    }

    void compact()
    {
        std::vector<Line> kept;
        kept.reserve(lines.size() - size_t(removedCount));
        for (Line &line : lines) {
            if (!line.removed)
                kept.push_back(std::move(line));
        }
        lines = std::move(kept);
        removedCount = 0;
        keyIndex.clear();
        lastKeyLine = -1;
        hasDuplicateKeys = false;
        for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
            if (lines[size_t(i)].key.isEmpty())
                continue;
            const QByteArray lowered = lines[size_t(i)].key.toLower();
            if (keyIndex.contains(lowered))
                hasDuplicateKeys = true;
            else
                keyIndex.insert(lowered, i);
            lastKeyLine = i;
        }
    }

    bool endsWithBlankLine() const
    {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (!it->removed)
                return trimmedBlanks(it->raw).isEmpty();
        }
        return !hasHeader;  // nothing at all before the first header
    }
};

class ProfileDocument {
public:
    ProfileDocument() { clear(); }

    void clear()
    {
        sections_.clear();
        index_.clear();
        auto preamble = std::make_unique<Section>();
        preamble->hasHeader = false;
        sections_.push_back(std::move(preamble));
    }

    void parse(const QByteArray &data)
    {
        clear();
        Section *current = sections_.front().get();
        qsizetype start = 0;
        while (start < data.size()) {
            qsizetype end = data.indexOf('\n', start);
            const qsizetype next = end < 0 ? data.size() : end + 1;
            if (end < 0)
                end = data.size();
            qsizetype lineEnd = end;
            if (lineEnd > start && data[lineEnd - 1] == '\r')
                --lineEnd;
            const QByteArray raw = data.mid(start, lineEnd - start);
            start = next;

            const QByteArray trimmed = trimmedBlanks(raw);
            if (trimmed.startsWith('[')) {
                qsizetype close = trimmed.lastIndexOf(']');
                if (close < 0)
                    close = trimmed.size();
                auto section = std::make_unique<Section>();
                section->header = raw;
                current = section.get();
                const QByteArray lowered = trimmedBlanks(trimmed.mid(1, close - 1)).toLower();
                // With a name twice, the first section is the one readers see.
                if (!index_.contains(lowered))
                    index_.insert(lowered, current);
                sections_.push_back(std::move(section));
                continue;
            }
            current->addParsedLine(raw);
        }
    }

    QByteArray serialize() const
    {
        qsizetype total = 0;
        for (const auto &section : sections_) {
            total += section->header.size() + 2;
            for (const Line &line : section->lines)
                total += line.raw.size() + 2;
        }
        QByteArray out;
        out.reserve(total);
        for (const auto &section : sections_) {
            if (section->hasHeader) {
                out += section->header;
                out += "\r\n";
            }
            for (const Line &line : section->lines) {
                if (line.removed)
                    continue;
                out += line.raw;
                out += "\r\n";
            }
        }
        return out;
    }

    const Line *find(const QByteArray &loweredSection, const QByteArray &loweredKey) const
    {
        const Section *section = index_.value(loweredSection, nullptr);
        return section ? section->find(loweredKey) : nullptr;
    }

    void set(const QByteArray &sectionName, const QByteArray &loweredSection, const QByteArray &key,
             const QByteArray &loweredKey, const QByteArray &value)
    {
        Section *section = index_.value(loweredSection, nullptr);
        if (!section) {
            if (!sections_.back()->endsWithBlankLine())
                sections_.back()->lines.push_back(Line{});
            auto created = std::make_unique<Section>();
            created->header = '[' + sectionName + ']';
            section = created.get();
            index_.insert(loweredSection, section);
            sections_.push_back(std::move(created));
        }
        section->set(key, loweredKey, value);
    }

    void remove(const QByteArray &loweredSection, const QByteArray &loweredKey)
    {
        if (Section *section = index_.value(loweredSection, nullptr))
            section->remove(loweredKey);
    }

    void removeSection(const QByteArray &loweredSection)
    {
        Section *section = index_.value(loweredSection, nullptr);
        if (!section)
            return;
        for (auto it = sections_.begin(); it != sections_.end(); ++it) {
            if (it->get() == section) {
                sections_.erase(it);
                break;
            }
        }
        index_.remove(loweredSection);
        // A later section of the same name, if the file had one, takes over.
        for (const auto &other : sections_) {
            if (!other->hasHeader)
                continue;
            const QByteArray trimmed = trimmedBlanks(other->header);
            qsizetype close = trimmed.lastIndexOf(']');
            if (close < 0)
                close = trimmed.size();
            if (trimmedBlanks(trimmed.mid(1, close - 1)).toLower() == loweredSection) {
                index_.insert(loweredSection, other.get());
                break;
            }
        }
    }

private:
    std::vector<std::unique_ptr<Section>> sections_;  // [0]: lines before any header
    QHash<QByteArray, Section *> index_;              // lower-cased name -> first section
};

// Our changes since the file was last written, so they can be laid over a
// version another copy of the program wrote in the meantime.
struct Change {
    enum Kind { Set, Remove, RemoveSection } kind;
    QByteArray section, loweredSection, key, loweredKey, value;
};

class ChangeJournal {
public:
    void record(Change change)
    {
        if (change.kind == Change::RemoveSection) {
            // Earlier key changes may not be folded into later ones across a
            // section removal: their order matters again from here on.
            latestByKey_.clear();
            changes_.push_back(std::move(change));
            return;
        }
        const QByteArray id = change.loweredSection + '\n' + change.loweredKey;
        auto it = latestByKey_.find(id);
        if (it != latestByKey_.end()) {
            changes_[size_t(*it)] = std::move(change);
            return;
        }
        latestByKey_.insert(id, qsizetype(changes_.size()));
        changes_.push_back(std::move(change));
    }

    void replayOnto(ProfileDocument &document) const
    {
        for (const Change &c : changes_) {
            switch (c.kind) {
            case Change::Set:
                document.set(c.section, c.loweredSection, c.key, c.loweredKey, c.value);
                break;
            case Change::Remove:
                document.remove(c.loweredSection, c.loweredKey);
                break;
            case Change::RemoveSection:
                document.removeSection(c.loweredSection);
                break;
            }
        }
    }

    void clear()
    {
        changes_.clear();
        latestByKey_.clear();
    }

private:
    std::vector<Change> changes_;
    QHash<QByteArray, qsizetype> latestByKey_;
};

// Holds the exclusive lock of the live settings file while we replace it.
// The file itself is locked, not a side file, so nothing else is left in the
// user's directory; after a wait the lock may belong to a file that another
// copy has just replaced, so the lock is taken again on the new one.
class ReplaceLock {
public:
    explicit ReplaceLock(const QByteArray &path)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kLockWaitMs) {
            fd_ = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
            if (fd_ < 0)
                return;
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                struct stat held, live;
                if (::fstat(fd_, &held) == 0 && ::stat(path.constData(), &live) == 0
                    && held.st_ino == live.st_ino && held.st_dev == live.st_dev) {
                    return;
                }
            } else if (errno != EWOULDBLOCK && errno != EINTR) {
                return;  // no locking here (some network file systems): write anyway
            }
            ::close(fd_);
            fd_ = -1;
            QThread::msleep(2);
        }
        fd_ = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    }
    ~ReplaceLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReplaceLock(const ReplaceLock &) = delete;
    ReplaceLock &operator=(const ReplaceLock &) = delete;

    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

}  // namespace

struct PrivateProfile::Private {
    QString path;
    QByteArray nativePath;
    ProfileDocument document;
    ChangeJournal journal;

    FileIdentity knownIdentity;  // the file as we last read or wrote it
    qsizetype knownSize = 0;
    size_t knownHash = contentHash({});
    QElapsedTimer sinceCheck;

    bool dirty = false;
    bool writeScheduled = false;
    int diskWrites = 0;
    unsigned tempCounter = 0;

    void adopt(const QByteArray &data)
    {
        document.parse(data);
        journal.replayOnto(document);
        knownSize = data.size();
        knownHash = contentHash(data);
    }

    void loadFromPath()
    {
        const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            knownIdentity = {};
            adopt({});
            return;
        }
        struct stat st;
        knownIdentity = ::fstat(fd, &st) == 0 ? FileIdentity::of(st) : FileIdentity{};
        adopt(readAllFrom(fd));
        ::close(fd);
    }

    void recheckDisk()
    {
        if (sinceCheck.isValid() && sinceCheck.elapsed() < kRecheckIntervalMs)
            return;
        sinceCheck.start();
        if (!(identityOfPath(nativePath) == knownIdentity))
            loadFromPath();
    }

    QByteArray writeTarget() const
    {
        // Replacing a link would cut it off from the file it points to.
        const QFileInfo info(path);
        if (info.isSymLink())
            return QFile::encodeName(info.canonicalFilePath().isEmpty() ? info.symLinkTarget()
                                                                        : info.canonicalFilePath());
        return nativePath;
    }

    static QByteArray directoryOf(const QByteArray &file)
    {
        const qsizetype slash = file.lastIndexOf('/');
        if (slash < 0)
            return ".";
        return slash == 0 ? QByteArray("/") : file.left(slash);
    }

    void writeToDisk()
    {
        if (!dirty)
            return;
        const QByteArray target = writeTarget();
        ReplaceLock lock(target);
        if (lock.fd() < 0)
            return;  // the directory is missing or closed to us: nothing to replace

        // Another copy may have written since we read: take its version and
        // lay our own changes over it, so neither loses the other's keys.
        struct stat current;
        bool hadFile = ::fstat(lock.fd(), &current) == 0;
        const QByteArray onDisk = readAllFrom(lock.fd());
        if (onDisk.size() != knownSize || contentHash(onDisk) != knownHash)
            adopt(onDisk);

        const QByteArray content = document.serialize();
        QByteArray temp;
        int fd = -1;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temp = target + ".tmp." + QByteArray::number(qint64(::getpid())) + '.'
                   + QByteArray::number(++tempCounter);
            fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                return;
        }
        if (fd < 0)
            return;
        if (hadFile)
            ::fchmod(fd, current.st_mode & 07777);
        const bool ok = writeAllTo(fd, content) && ::fsync(fd) == 0;
        if (::close(fd) != 0 || !ok || ::rename(temp.constData(), target.constData()) != 0) {
            ::unlink(temp.constData());
            return;  // the old file stays as it was; our changes stay pending
        }
        const int dirFd = ::open(directoryOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }

        // Still under the lock, so the file we see is the one we put there
        // (renaming changed its ctime, so the temporary's stat would not do).
        knownIdentity = identityOfPath(target);
        knownSize = content.size();
        knownHash = contentHash(content);
        sinceCheck.start();
        journal.clear();
        dirty = false;
        ++diskWrites;
    }
};

PrivateProfile::PrivateProfile(const QString &path, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    d->path = path;
    d->nativePath = QFile::encodeName(path);
    d->loadFromPath();
    d->sinceCheck.start();
}

PrivateProfile::~PrivateProfile() { d->writeToDisk(); }

QString PrivateProfile::path() const { return d->path; }

QByteArray PrivateProfile::readString(const QByteArray &section, const QByteArray &key,
                                      const QByteArray &defaultValue, int room)
{
    if (room <= 0)
        return {};
    d->recheckDisk();
    const Line *line = d->document.find(nameKey(section), nameKey(key));
    return (line ? line->value : defaultValue).left(room - 1);
}

int PrivateProfile::readInt(const QByteArray &section, const QByteArray &key, int defaultValue)
{
    d->recheckDisk();
    const Line *line = d->document.find(nameKey(section), nameKey(key));
    if (!line)
        return defaultValue;
    const QByteArray &text = line->value;
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Arithmetic modulo 2^16, as the 16-bit reader did: large numbers wrap
    // instead of overflowing, and callers that stored a port above 32767
    // get it back by taking the result modulo 65536.
    std::uint16_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        value = std::uint16_t(value * 10u + unsigned(text[i++] - '0'));
    if (negative)
        value = std::uint16_t(0u - value);
    return std::int16_t(value);
}

void PrivateProfile::writeString(const QByteArray &section, const QByteArray &key,
                                 const std::optional<QByteArray> &value)
{
    Change change;
    change.section = trimmedBlanks(singleLine(section));
    change.key = trimmedBlanks(singleLine(key));
    if (change.section.isEmpty() || change.key.isEmpty())
        return;
    change.loweredSection = change.section.toLower();
    change.loweredKey = change.key.toLower();
    if (value) {
        change.kind = Change::Set;
        change.value = trimmedBlanks(singleLine(*value));
        d->document.set(change.section, change.loweredSection, change.key, change.loweredKey, change.value);
    } else {
        change.kind = Change::Remove;
        d->document.remove(change.loweredSection, change.loweredKey);
    }
    d->journal.record(std::move(change));
    scheduleWrite();
}

void PrivateProfile::writeInt(const QByteArray &section, const QByteArray &key, int value)
{
    writeString(section, key, QByteArray::number(value));
}

void PrivateProfile::removeSection(const QByteArray &section)
{
    Change change;
    change.kind = Change::RemoveSection;
    change.section = trimmedBlanks(singleLine(section));
    if (change.section.isEmpty())
        return;
    change.loweredSection = change.section.toLower();
    d->document.removeSection(change.loweredSection);
    d->journal.record(std::move(change));
    scheduleWrite();
}

// A burst of writes from one operation becomes one file replacement, done as
// soon as the operation gives control back to the event loop.
void PrivateProfile::scheduleWrite()
{
    d->dirty = true;
    if (d->writeScheduled)
        return;
    d->writeScheduled = true;
    QTimer::singleShot(0, this, [this] {
        d->writeScheduled = false;
        d->writeToDisk();
    });
}

void PrivateProfile::flush() { d->writeToDisk(); }

int PrivateProfile::diskWrites() const { return d->diskWrites; }
