#include "platform/profile.h"

#include "platform/fileerrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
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
// stray huge file cannot exhaust memory, and never write that start back.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
// Nor is a file of more lines than this: each line costs some two hundred
// bytes in memory, so 64 MB of short lines would take gigabytes and seconds
// to read. Only its first lines are read, and it is never written.
constexpr qsizetype kMaxFileLines = 1000000;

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

// Arrays made with fromRawData point into the caller's memory, which may be
// gone by the time a kept copy is used.
QByteArray owned(const QByteArray &bytes)
{
    // data_ptr() only looks at the array here; it has no const overload.
    const bool ownsData = const_cast<QByteArray &>(bytes).data_ptr().isMutable();
    return ownsData ? bytes : QByteArray(bytes.constData(), bytes.size());
}

// A key that would read back as a comment, a section header or another key
// cannot be written: its line would also change the meaning of the lines
// after it.
bool isWritableKey(const QByteArray &trimmedKey)
{
    return !trimmedKey.isEmpty() && !trimmedKey.startsWith(';') && !trimmedKey.startsWith('[')
           && !trimmedKey.contains('=');
}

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

// At most kMaxFileBytes and kMaxFileLines of the file; *cut (when given) says
// whether the file went on past them. Lines are counted as the file is read,
// so a file of short lines stops early instead of filling memory first.
QByteArray readAllFrom(int fd, bool *cut = nullptr)
{
    QByteArray data;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        data.reserve(qMin<qint64>(st.st_size, kMaxFileBytes));
    bool tooLarge = false;
    qsizetype lines = 0;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        qint64 take = qMin<qint64>(n, kMaxFileBytes - data.size());
        for (const char *at = buffer, *end = buffer + take; at < end; ++at) {
            at = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
            if (!at)
                break;
            if (++lines == kMaxFileLines) {
                tooLarge = at + 1 < buffer + n || ::read(fd, buffer, 1) > 0;
                take = at + 1 - buffer;
                break;
            }
        }
        data.append(buffer, take);
        if (lines == kMaxFileLines)
            break;
        if (data.size() >= kMaxFileBytes) {
            tooLarge = true;
            break;
        }
    }
    if (tooLarge)
        data.squeeze();
    if (cut)
        *cut = tooLarge;
    return data;
}

size_t contentHash(const QByteArray &data) { return qHashBits(data.constData(), size_t(data.size()), 0x5eed); }

// ---------------------------------------------------------------------------
// The file in memory: every line is kept as it came, so a rewrite changes
// only the lines whose keys were written.

QByteArray loweredCopy(const char *data, qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    char *to = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        to[i] = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
    }
    return out;
}

QByteArray sectionNameOf(const QByteArray &header)
{
    const QByteArray trimmed = trimmedBlanks(header);
    // The last bracket ends the name, so a name with a ']' in it survives.
    qsizetype close = trimmed.lastIndexOf(']');
    if (close < 0)
        close = trimmed.size();
    return trimmedBlanks(trimmed.mid(1, close - 1));
}

struct Line {
    QByteArray text;  // exact bytes as they go to disk, without the line end
    // Where the trimmed key and value lie in `text`; keyBegin < 0: no key.
    qsizetype keyBegin = -1, keyEnd = 0, valueBegin = 0, valueEnd = 0;
    bool removed = false;  // removals are marked and compacted later, so that
                           // many removals do not shift the section many times

    bool isKey() const { return keyBegin >= 0 && !removed; }
    bool isBlankLine() const { return trimmedBlanks(text).isEmpty(); }
    qsizetype keySize() const { return keyEnd - keyBegin; }
    QByteArray loweredKey() const { return loweredCopy(text.constData() + keyBegin, keySize()); }
    QByteArray value(qsizetype atMost) const
    {
        return QByteArray(text.constData() + valueBegin, qMin(valueEnd - valueBegin, atMost));
    }
    bool keyIs(const QByteArray &lowered) const
    {
        return isKey() && qstrnicmp(text.constData() + keyBegin, keySize(), lowered.constData(), lowered.size()) == 0;
    }

    void assign(const char *key, qsizetype keySize, const QByteArray &newValue)
    {
        QByteArray line;
        line.reserve(keySize + 1 + newValue.size());
        line.append(key, keySize).append('=').append(newValue);
        text = std::move(line);
        keyBegin = 0;
        keyEnd = keySize;
        valueBegin = keySize + 1;
        valueEnd = text.size();
    }

    static Line parsed(QByteArray raw, bool inSection)
    {
        Line line;
        line.text = std::move(raw);
        if (!inSection)
            return line;  // before the first header nothing is a key
        const char *s = line.text.constData();
        qsizetype begin = 0, end = line.text.size();
        while (begin < end && isBlank(s[begin]))
            ++begin;
        while (end > begin && isBlank(s[end - 1]))
            --end;
        if (begin == end || s[begin] == ';')
            return line;
        const char *eq = static_cast<const char *>(std::memchr(s + begin, '=', size_t(end - begin)));
        if (!eq)
            return line;
        qsizetype keyEnd = eq - s;
        while (keyEnd > begin && isBlank(s[keyEnd - 1]))
            --keyEnd;
        if (keyEnd == begin)
            return line;  // "=value" names no key
        qsizetype valueBegin = eq - s + 1;
        while (valueBegin < end && isBlank(s[valueBegin]))
            ++valueBegin;
        line.keyBegin = begin;
        line.keyEnd = keyEnd;
        line.valueBegin = valueBegin;
        line.valueEnd = end;
        return line;
    }
};

struct Section {
    bool hasHeader = true;  // the lines before the first header have none
    QByteArray header;      // the header line as it came
    QByteArray loweredName;
    std::vector<Line> lines;
    QHash<QByteArray, qsizetype> keyIndex;  // lower-cased key -> first live line
    qsizetype lastKeyLine = -1;
    qsizetype removedCount = 0;
    bool hasDuplicateKeys = false;

    void indexLine(qsizetype at)
    {
        const Line &line = lines[size_t(at)];
        if (!line.isKey())
            return;
        const QByteArray lowered = line.loweredKey();
        if (keyIndex.contains(lowered))
            hasDuplicateKeys = true;  // the first one is the one readers see
        else
            keyIndex.insert(lowered, at);
        lastKeyLine = at;
    }

    void addParsedLine(QByteArray raw)
    {
        lines.push_back(Line::parsed(std::move(raw), hasHeader));
        indexLine(qsizetype(lines.size()) - 1);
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
        while (at > 0 && (lines[size_t(at - 1)].removed || lines[size_t(at - 1)].isBlankLine()))
            --at;
        return at;
    }

    void set(const QByteArray &key, const QByteArray &loweredKey, const QByteArray &value)
    {
        auto it = keyIndex.constFind(loweredKey);
        if (it != keyIndex.cend()) {
            Line &line = lines[size_t(*it)];
            const QByteArray spelling = line.text.mid(line.keyBegin, line.keySize());
            line.assign(spelling.constData(), spelling.size(), value);
            return;
        }
        const qsizetype at = insertionPoint();
        Line line;
        line.assign(key.constData(), key.size(), value);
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
                if (lines[size_t(i)].keyIs(loweredKey)) {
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
        std::erase_if(lines, [](const Line &line) { return line.removed; });
        removedCount = 0;
        keyIndex.clear();
        lastKeyLine = -1;
        hasDuplicateKeys = false;
        for (qsizetype i = 0; i < qsizetype(lines.size()); ++i)
            indexLine(i);
    }

    bool endsWithBlankLine() const
    {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (!it->removed)
                return it->isBlankLine();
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
        const char *bytes = data.constData();
        qsizetype start = 0;
        while (start < data.size()) {
            const void *newline = std::memchr(bytes + start, '\n', size_t(data.size() - start));
            const qsizetype end = newline ? static_cast<const char *>(newline) - bytes : data.size();
            qsizetype lineEnd = end;
            if (lineEnd > start && bytes[lineEnd - 1] == '\r')
                --lineEnd;
            QByteArray raw(bytes + start, lineEnd - start);
            start = end + 1;

            qsizetype first = 0;
            while (first < raw.size() && isBlank(raw[first]))
                ++first;
            if (first < raw.size() && raw[first] == '[') {
                auto section = std::make_unique<Section>();
                section->loweredName = sectionNameOf(raw).toLower();
                section->header = std::move(raw);
                current = section.get();
                // With a name twice, the first section is the one readers see.
                if (!index_.contains(current->loweredName))
                    index_.insert(current->loweredName, current);
                sections_.push_back(std::move(section));
                continue;
            }
            current->addParsedLine(std::move(raw));
        }
    }

    QByteArray serialize() const
    {
        qsizetype total = 0;
        for (const auto &section : sections_) {
            total += section->header.size() + 2;
            for (const Line &line : section->lines)
                total += line.text.size() + 2;
        }
        QByteArray out;
        out.reserve(total);
        for (const auto &section : sections_) {
            if (section->hasHeader)
                out.append(section->header).append("\r\n", 2);
            for (const Line &line : section->lines) {
                if (!line.removed)
                    out.append(line.text).append("\r\n", 2);
            }
        }
        return out;
    }

    void forEachEntry(const QByteArray &loweredSection, const PrivateProfile::EntryVisitor &visit) const
    {
        if (const Section *section = index_.value(loweredSection, nullptr)) {
            for (const Line &line : section->lines) {
                if (line.isKey())
                    visit(QByteArrayView(line.text).sliced(line.keyBegin, line.keySize()),
                          QByteArrayView(line.text).sliced(line.valueBegin, line.valueEnd - line.valueBegin));
            }
        }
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
            created->loweredName = loweredSection;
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
        index_.remove(loweredSection);
        std::erase_if(sections_, [section](const auto &s) { return s.get() == section; });
        // A later section of the same name, if the file had one, takes over.
        for (const auto &other : sections_) {
            if (other->hasHeader && other->loweredName == loweredSection) {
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
    QByteArray section, key, value;  // section and key trimmed, as the caller spelled them
};

class ChangeJournal {
public:
    void record(Change change)
    {
        changes_.push_back(std::move(change));
    }

    // Only writes that keep failing let the journal outlive a burst; folding
    // it then means that saving the same keys again and again costs no more
    // memory.
    void foldWhenLarge()
    {
        if (changes_.size() > 2 * sizeAfterFold_ + 4096)
            fold();
    }

    void replayOnto(ProfileDocument &document) const
    {
        for (const Change &c : changes_) {
            const QByteArray section = c.section.toLower();
            switch (c.kind) {
            case Change::Set:
                document.set(c.section, section, c.key, c.key.toLower(), c.value);
                break;
            case Change::Remove:
                document.remove(section, c.key.toLower());
                break;
            case Change::RemoveSection:
                document.removeSection(section);
                break;
            }
        }
    }

    void clear()
    {
        changes_.clear();
        sizeAfterFold_ = 0;
    }

    // Drops every change that a later one overrides: an earlier write of the
    // same key, or anything in a section that is removed later.
    void fold()
    {
        QSet<QByteArray> removedLater, decidedLater;
        std::vector<Change> kept;
        for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
            const QByteArray section = it->section.toLower();
            if (removedLater.contains(section))
                continue;
            if (it->kind == Change::RemoveSection) {
                removedLater.insert(section);
            } else {
                const QByteArray id = section + '\n' + it->key.toLower();
                if (decidedLater.contains(id))
                    continue;
                decidedLater.insert(id);
            }
            kept.push_back(std::move(*it));
        }
        std::reverse(kept.begin(), kept.end());
        changes_ = std::move(kept);
        sizeAfterFold_ = changes_.size();
    }

private:
    std::vector<Change> changes_;
    size_t sizeAfterFold_ = 0;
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
            if (fd_ < 0) {
                error_ = errno;
                return;
            }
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
        if (fd_ < 0)
            error_ = errno;
    }
    ~ReplaceLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReplaceLock(const ReplaceLock &) = delete;
    ReplaceLock &operator=(const ReplaceLock &) = delete;

    int fd() const { return fd_; }
    // Why the file could not be opened, when fd() < 0.
    int error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

// The reason a write failed, as the user is told it.
QString errorReason(int error)
{
    if (error == EISDIR)
        return QCoreApplication::translate("PrivateProfile", "A folder is in its place.");
    return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
}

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

    // Callers write many keys of one section in a row: its name is trimmed
    // and lower-cased once, not once per key.
    struct Name {
        QByteArray given, spelled, lowered;
    } lastSection;
    const Name &sectionName(const QByteArray &section)
    {
        if (section != lastSection.given) {
            lastSection.given = QByteArray(section.constData(), section.size());
            lastSection.spelled = trimmedBlanks(singleLine(lastSection.given));
            lastSection.lowered = lastSection.spelled.toLower();
        }
        return lastSection;
    }

    bool dirty = false;
    bool writeScheduled = false;
    bool writesHeld = false;
    int updateDepth = 0;  // inside update(): the lock is held, edits are running
    QString writeError;             // why the last write failed; empty after a success
    bool failureReported = false;   // the handler hears of the first failure only
    WriteFailureHandler onFailure;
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
        // Under the lock the file was read just now and nobody else writes.
        if (updateDepth > 0)
            return;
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

    // A copy of the program killed while writing leaves its temporary file
    // behind; once that process is gone, the file is nobody's.
    static void removeOrphanedTemporaries(const QByteArray &directory, const QByteArray &target)
    {
        const QByteArray prefix = target.mid(target.lastIndexOf('/') + 1) + ".tmp.";
        const QStringList names = QDir(QFile::decodeName(directory))
                                      .entryList({QFile::decodeName(prefix) + '*'}, QDir::Files | QDir::Hidden);
        for (const QString &name : names) {
            const QByteArray rest = QFile::encodeName(name).mid(prefix.size());
            bool isNumber = false;
            const qint64 pid = rest.left(rest.indexOf('.')).toLongLong(&isNumber);
            if (isNumber && pid > 0 && pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
                ::unlink((directory + '/' + QFile::encodeName(name)).constData());
        }
    }

    // True when nothing is left pending. edit, when given, runs on the file
    // as read under the lock, before it is written.
    bool writeToDisk(const std::function<void()> &edit = {})
    {
        // The update that holds the lock writes everything once its edit is
        // done; locking again from here would wait on ourselves.
        if (updateDepth > 0)
            return true;
        if (!dirty && !edit)
            return true;
        QString reason;
        if (replaceFile(&reason, edit)) {
            writeError.clear();
            return true;
        }
        journal.foldWhenLarge();
        writeError = reason;
        if (!failureReported && onFailure) {
            // Set first: the handler may show a modal message, and writes
            // scheduled meanwhile fail again without a second one.
            failureReported = true;
            onFailure(path, reason);
        }
        return false;
    }

    // False, with the reason, when the file could not be replaced; it is
    // then as it was.
    bool replaceFile(QString *reason, const std::function<void()> &edit)
    {
        // The edit is made whatever happens: when the file cannot be written
        // its changes stay pending like any other write.
        bool edited = false;
        auto runEdit = [&] {
            if (!edit || std::exchange(edited, true))
                return;
            ++updateDepth;
            edit();
            --updateDepth;
        };
        struct EditAnyway {
            decltype(runEdit) &run;
            ~EditAnyway() { run(); }
        } editAnyway{runEdit};

        const QByteArray target = writeTarget();
        ReplaceLock lock(target);
        if (lock.fd() < 0) {
            *reason = errorReason(lock.error());   // a missing or closed folder, a folder in its place
            return false;
        }

        // Another copy may have written since we read: take its version and
        // lay our own changes over it, so neither loses the other's keys.
        struct stat current;
        const bool hadFile = ::fstat(lock.fd(), &current) == 0;
        // A file the user made read-only is left alone, even by a user (root)
        // whom its mode does not stop: replacing it would undo that choice.
        if (hadFile && S_ISREG(current.st_mode) && (current.st_mode & 0222) == 0) {
            *reason = QCoreApplication::translate("PrivateProfile", "The file is read-only.");
            return false;
        }
        if (::access(target.constData(), W_OK) != 0) {
            *reason = errorReason(errno);
            return false;
        }
        bool cut = false;
        const QByteArray onDisk = readAllFrom(lock.fd(), &cut);
        if (cut) {
            *reason = onDisk.size() >= kMaxFileBytes
                          ? QCoreApplication::translate("PrivateProfile", "The file is 64 MB or larger: too large for a "
                                                                          "settings file, so it is left as it is.")
                          : QCoreApplication::translate("PrivateProfile", "The file has more than 1,000,000 lines: too "
                                                                          "large for a settings file, so it is left as "
                                                                          "it is.");
            return false;
        }
        if (onDisk.size() != knownSize || contentHash(onDisk) != knownHash)
            adopt(onDisk);
        if (edit) {
            knownIdentity = hadFile ? FileIdentity::of(current) : FileIdentity{};
            runEdit();
            if (!dirty)
                return true;   // the edit found nothing to change
        }

        const QByteArray content = document.serialize();
        QByteArray temp;
        int fd = -1;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temp = target + ".tmp." + QByteArray::number(qint64(::getpid())) + '.'
                   + QByteArray::number(++tempCounter);
            fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) {
                *reason = QCoreApplication::translate("PrivateProfile", "Its folder cannot be written: %1").arg(errorReason(errno));
                return false;
            }
        }
        if (fd < 0) {
            *reason = QCoreApplication::translate("PrivateProfile", "Its folder cannot be written: %1").arg(errorReason(EEXIST));
            return false;
        }
        if (hadFile)
            ::fchmod(fd, current.st_mode & 07777);
        int error = writeWhole(fd, content.constData(), content.size());
        if (error == 0 && ::fsync(fd) != 0)
            error = errno;
        bool ok = error == 0;
        if (::close(fd) != 0 && ok) {
            ok = false;
            error = errno;
        }
        if (ok && ::rename(temp.constData(), target.constData()) != 0) {
            ok = false;
            error = errno;
        }
        if (!ok) {
            ::unlink(temp.constData());
            *reason = errorReason(error ? error : EIO);
            return false;  // the old file stays as it was; our changes stay pending
        }
        const QByteArray directory = directoryOf(target);
        const int dirFd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
        removeOrphanedTemporaries(directory, target);

        // Still under the lock, so the file we see is the one we put there
        // (renaming changed its ctime, so the temporary's stat would not do).
        knownIdentity = identityOfPath(target);
        knownSize = content.size();
        knownHash = contentHash(content);
        sinceCheck.start();
        journal.clear();
        dirty = false;
        ++diskWrites;
        return true;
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

PrivateProfile::~PrivateProfile()
{
    // Whoever would show the failure may be going away too.
    d->onFailure = nullptr;
    d->writeToDisk();
}

QString PrivateProfile::path() const { return d->path; }

QByteArray PrivateProfile::readString(const QByteArray &section, const QByteArray &key,
                                      const QByteArray &defaultValue, int room)
{
    if (room <= 0)
        return {};
    d->recheckDisk();
    const Line *line = d->document.find(d->sectionName(section).lowered, nameKey(key));
    return line ? line->value(room - 1) : defaultValue.left(room - 1);
}

bool PrivateProfile::contains(const QByteArray &section, const QByteArray &key)
{
    d->recheckDisk();
    return d->document.find(d->sectionName(section).lowered, nameKey(key)) != nullptr;
}

int PrivateProfile::readInt(const QByteArray &section, const QByteArray &key, int defaultValue)
{
    d->recheckDisk();
    const Line *line = d->document.find(d->sectionName(section).lowered, nameKey(key));
    if (!line)
        return defaultValue;
    const char *text = line->text.constData() + line->valueBegin;
    const char *end = line->text.constData() + line->valueEnd;
    bool negative = false;
    if (text < end && (*text == '-' || *text == '+'))
        negative = *text++ == '-';
    // Arithmetic modulo 2^16, as the 16-bit reader did: large numbers wrap
    // instead of overflowing, and callers that stored a port above 32767
    // get it back by taking the result modulo 65536.
    std::uint16_t value = 0;
    for (; text < end && *text >= '0' && *text <= '9'; ++text)
        value = std::uint16_t(value * 10u + unsigned(*text - '0'));
    if (negative)
        value = std::uint16_t(0u - value);
    return std::int16_t(value);
}

void PrivateProfile::writeString(const QByteArray &section, const QByteArray &key,
                                 const std::optional<QByteArray> &value)
{
    const Private::Name &name = d->sectionName(section);
    Change change;
    change.section = name.spelled;
    change.key = owned(trimmedBlanks(singleLine(key)));
    if (change.section.isEmpty() || !isWritableKey(change.key))
        return;
    const QByteArray loweredKey = change.key.toLower();
    if (value) {
        change.kind = Change::Set;
        change.value = owned(trimmedBlanks(singleLine(*value)));
        d->document.set(change.section, name.lowered, change.key, loweredKey, change.value);
    } else {
        change.kind = Change::Remove;
        d->document.remove(name.lowered, loweredKey);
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
    const Private::Name &name = d->sectionName(section);
    if (name.spelled.isEmpty())
        return;
    d->document.removeSection(name.lowered);
    d->journal.record({Change::RemoveSection, name.spelled, {}, {}});
    scheduleWrite();
}

// A burst of writes from one operation becomes one file replacement, done as
// soon as the operation gives control back to the event loop.
void PrivateProfile::scheduleWrite()
{
    d->dirty = true;
    if (d->writeScheduled || d->writesHeld)
        return;
    d->writeScheduled = true;
    QTimer::singleShot(0, this, [this] {
        d->writeScheduled = false;
        d->writeToDisk();
    });
}

bool PrivateProfile::flush() { return d->writeToDisk(); }

void PrivateProfile::holdWrites(bool hold)
{
    d->writesHeld = hold;
    if (!hold && d->dirty)
        scheduleWrite();
}

bool PrivateProfile::update(const std::function<void()> &edit)
{
    if (d->updateDepth > 0) {
        edit();
        return true;
    }
    return d->writeToDisk(edit);
}

void PrivateProfile::forEachEntry(const QByteArray &section, const EntryVisitor &visit)
{
    d->recheckDisk();
    d->document.forEachEntry(d->sectionName(section).lowered, visit);
}

QString PrivateProfile::writeError() const { return d->writeError; }

void PrivateProfile::setWriteFailureHandler(WriteFailureHandler handler) { d->onFailure = std::move(handler); }

int PrivateProfile::diskWrites() const { return d->diskWrites; }
