#pragma once
// The history file: our own line format, read with bounded memory and
// written atomically (a new file beside it, then a rename), so that a crash
// or a full disk leaves the old history whole.
//
//   Tarnwick history 1
//   <ms since 1970 UTC> TAB <times opened> TAB <URL> TAB <title> LF
//
// newest first, so that a file cut short keeps the entries that matter.
// URL and title are bytes; "%", TAB, CR, LF and NUL in them are written as
// "%XX".
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

struct HistoryEntry {
    QByteArray url;     // the window URL form, "<URL=gopher://...>"
    QByteArray title;
    qint64 time = 0;    // last opened, ms since 1970 UTC
    quint32 count = 0;  // times opened
    bool operator==(const HistoryEntry &) const = default;
};

namespace HistoryFile {

inline constexpr int MaxEntries = 100000;
// Longer URLs are not kept (no Gopher server needs one); longer titles are cut.
inline constexpr qsizetype MaxUrlBytes = 4096;
inline constexpr qsizetype MaxTitleBytes = 1024;
// What a read takes in at most; 100,000 entries of ordinary length are a
// tenth of it.
inline constexpr qint64 MaxReadBytes = 64 * 1024 * 1024;

QByteArray header();

// One line without its LF, or an empty entry (url empty) when the line is
// not one.
HistoryEntry parseLine(QByteArrayView line);
QByteArray formatLine(const HistoryEntry &entry);

// Entries newest first, one per URL, at most MaxEntries.
QList<HistoryEntry> normalised(QList<HistoryEntry> entries);

struct ReadResult {
    enum Status { Ok, Missing, NotAFile, Unreadable, Foreign, CutShort };
    Status status = Missing;
    QList<HistoryEntry> entries;  // normalised
    QString problem;              // the system's error text, when there is one
};
// Never follows the file into a device or a pipe: only a regular file is read.
ReadResult read(const QString &path, qint64 maxBytes = MaxReadBytes);
ReadResult parse(QByteArrayView text);

// What tells one version of the file from another: a copy that finds the
// file as it left it need not read it again before writing.
struct Stamp {
    quint64 device = 0, inode = 0;
    qint64 size = -1, modifiedNs = 0;
    bool operator==(const Stamp &) const = default;
    bool valid() const { return size >= 0; }
};
Stamp stampOf(const QString &path);

// Writes entries (already normalised) to path through a file created
// exclusively beside it. False, with the system's error text, on failure;
// the old file is then untouched.
bool write(const QString &path, const QList<HistoryEntry> &entries, QString *problem);

} // namespace HistoryFile
