#pragma once
// The history of the items opened: one entry per URL with its title, when
// it was last opened and how often, newest first, at most 100,000 entries
// (the oldest go first).
//
// Changes are kept in memory and written in a batch, a moment after the
// first of them and at the end of the run, never one disk write per click.
// Two copies of the program may share the file: each write reads the file
// again under a lock and applies only this copy's changes to it (visits
// added, entries removed, a clear), so neither copy drops what the other
// wrote meanwhile. Merging on write was chosen over an append-only log:
// the file stays one entry per URL, readable and bounded, with no
// compaction pass to schedule.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "history/model/historyfile.h"

class BackgroundTask;
class Services;

class CHistoryStore : public QObject {
    Q_OBJECT
public:
    // path: the history file. services answers the messages about the file;
    // null keeps them quiet (tests of the model).
    CHistoryStore(const QString &path, Services *services, QObject *parent = nullptr);
    // Writes what is pending.
    ~CHistoryStore() override;

    QString path() const { return m_path; }

    // Reads the file; a file that is missing is an empty history, one that
    // cannot be used is said in a message once.
    void load();
    // Reads the file on a thread of its own, so that a long history does
    // not hold up the first window. What the file held is taken in once the
    // read is done (changed() then tells of it), or earlier, waiting for the
    // read, by the first call that needs the entries. Visits recorded
    // meanwhile are kept and laid over the file's entries.
    void loadInBackground();

    // An item was opened. URLs longer than HistoryFile::MaxUrlBytes are
    // not kept.
    void record(const QByteArray &url, const QByteArray &title);
    void remove(const QList<QByteArray> &urls);
    void clear();

    // Newest first.
    const QList<HistoryEntry> &entries() const;
    int size() const;

    // Rows of entries() whose title or URL holds every word of filter (any
    // case), as the user reads them.
    QList<int> matching(const QString &filter) const;

    // Writes now when anything is pending; false when that failed.
    bool flush();
    bool hasPending() const { return m_dirty; }
    // The pause between the first unwritten change and the write.
    void setFlushDelay(int ms) { m_timer.setInterval(ms); }
    // The time source, ms since 1970 UTC (tests move it by hand).
    void setNow(std::function<qint64()> now) { m_now = std::move(now); }

signals:
    // The list changed (an entry added or moved, entries removed, or the
    // file's merged contents taken in).
    void changed();

private:
    // What a read of the file found, and whether the file stayed as it was
    // while it was read.
    struct Loaded {
        HistoryFile::ReadResult read;
        bool unchangedMeanwhile = false;
        HistoryFile::Stamp stamp;
    };
    // A visit recorded before the background read was taken in.
    struct EarlyVisit {
        QByteArray url;
        QByteArray title;
        qint64 time = 0;
    };
    static Loaded readFile(const QString &path);
    void apply(Loaded loaded);
    // Takes in the background read, waiting for it when it is not done;
    // false when there was none to take.
    bool takeLoaded() const;
    void recordAt(const QByteArray &url, const QByteArray &title, qint64 time);

    struct Visit {
        quint32 count = 0;
        qint64 time = 0;
        QByteArray title;
    };
    void schedule();
    void warnOnce(const QString &text);
    void rebuildIndex();
    void dropOldest();
    void sortIfNeeded() const;
    // This copy's changes applied to what the file holds now.
    QList<HistoryEntry> merged(QList<HistoryEntry> onDisk) const;

    QString m_path;
    Services *m_services;
    std::function<qint64()> m_now;
    mutable QList<HistoryEntry> m_entries;
    mutable QHash<QByteArray, qsizetype> m_index;
    mutable bool m_unsorted = false;
    // The newest time given to an entry.
    qint64 m_latest = 0;
    // Changes not yet in the file.
    QHash<QByteArray, Visit> m_visits;
    QHash<QByteArray, qint64> m_removed;
    qint64 m_clearedAt = -1;
    bool m_dirty = false;
    // The file as this copy last read or wrote it.
    HistoryFile::Stamp m_stamp;
    bool m_warned = false;
    QTimer m_timer;
    // The read under way on its own thread, until it is taken in.
    mutable std::unique_ptr<BackgroundTask> m_loading;
    mutable Loaded m_loaded;
    QList<EarlyVisit> m_early;
};
