#include "history/model/historystore.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSet>
#include <QLockFile>
#include <algorithm>
#include <utility>

#include "core/services.h"
#include "core/text.h"
#include "platform/backgroundtask.h"

namespace {
// Long enough that a burst of clicks is one write, short enough that a
// crash loses little.
constexpr int kFlushDelayMs = 2000;
// Another copy holds the lock only while it writes.
constexpr int kLockWaitMs = 2000;
} // namespace

CHistoryStore::CHistoryStore(const QString &path, Services *services, QObject *parent)
    : QObject(parent), m_path(path), m_services(services),
      m_now([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kFlushDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { flush(); });
}

CHistoryStore::~CHistoryStore()
{
    flush();
}

void CHistoryStore::warnOnce(const QString &text)
{
    if (m_warned)
        return;
    m_warned = true;
    if (m_services)
        m_services->messageBox(text, MsgIcon::Exclamation, MsgButtons::Ok, 0);
}

CHistoryStore::Loaded CHistoryStore::readFile(const QString &path)
{
    Loaded loaded;
    const HistoryFile::Stamp before = HistoryFile::stampOf(path);
    loaded.read = HistoryFile::read(path);
    loaded.unchangedMeanwhile = HistoryFile::stampOf(path) == before;
    loaded.stamp = before;
    return loaded;
}

void CHistoryStore::load()
{
    // A read begun in the background is superseded by this one.
    m_loading.reset();
    apply(readFile(m_path));
    emit changed();
}

void CHistoryStore::loadInBackground()
{
    if (m_loading)
        return;
    m_loading = std::make_unique<BackgroundTask>([this, path = m_path] {
        m_loaded = readFile(path);
        // Taken in from the event loop as soon as it is there. The store
        // waits for this thread before it goes, so it is alive while the
        // call is posted, and a call posted to a store that has gone since
        // is dropped with it; one that needed the entries meanwhile has
        // taken them already.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (takeLoaded())
                    emit changed();
            },
            Qt::QueuedConnection);
    });
}

bool CHistoryStore::takeLoaded() const
{
    if (!m_loading)
        return false;
    m_loading->wait();
    m_loading.reset();
    const_cast<CHistoryStore *>(this)->apply(std::exchange(m_loaded, Loaded()));
    return true;
}

void CHistoryStore::apply(Loaded loaded)
{
    HistoryFile::ReadResult &read = loaded.read;
    m_stamp = read.status == HistoryFile::ReadResult::Ok && loaded.unchangedMeanwhile ? loaded.stamp
                                                                                      : HistoryFile::Stamp();
    const QString shown = QDir::toNativeSeparators(m_path);
    switch (read.status) {
    case HistoryFile::ReadResult::Ok:
    case HistoryFile::ReadResult::Missing:
        break;
    case HistoryFile::ReadResult::CutShort:
        warnOnce(tr("The history file \"%1\" is larger than Tarnwick reads (%2 MB); "
                    "only the newest entries at its start were kept.")
                     .arg(shown)
                     .arg(HistoryFile::MaxReadBytes / (1024 * 1024)));
        break;
    case HistoryFile::ReadResult::Foreign: {
        // Not ours, or from a later version: kept aside rather than overwritten.
        const QString aside = m_path + QStringLiteral(".old");
        QFile::remove(aside);
        const bool moved = QFile::rename(m_path, aside);
        warnOnce(moved ? tr("The history file \"%1\" is not in Tarnwick's history format. It was "
                            "renamed to \"%2\" and a new history begins.")
                             .arg(shown, QDir::toNativeSeparators(aside))
                       : tr("The history file \"%1\" is not in Tarnwick's history format, and it "
                            "could not be renamed. A new history will replace it.")
                             .arg(shown));
        break;
    }
    case HistoryFile::ReadResult::NotAFile:
        warnOnce(tr("The history file \"%1\" is not a regular file. The history of this run "
                    "cannot be saved.")
                     .arg(shown));
        break;
    case HistoryFile::ReadResult::Unreadable:
        warnOnce(tr("The history file \"%1\" could not be read: %2").arg(shown, read.problem));
        break;
    }
    m_entries = std::move(read.entries);
    m_unsorted = false;
    m_latest = m_entries.isEmpty() ? 0 : m_entries.first().time;
    rebuildIndex();
    // What was opened while the file was being read is newer than anything
    // in it.
    const QList<EarlyVisit> early = std::exchange(m_early, {});
    for (const EarlyVisit &visit : early)
        recordAt(visit.url, visit.title, visit.time);
}

void CHistoryStore::rebuildIndex()
{
    m_index.clear();
    m_index.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_index.insert(m_entries[i].url, i);
}

void CHistoryStore::sortIfNeeded() const
{
    if (!m_unsorted)
        return;
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const HistoryEntry &a, const HistoryEntry &b) { return a.time > b.time; });
    const_cast<CHistoryStore *>(this)->rebuildIndex();
    m_unsorted = false;
}

const QList<HistoryEntry> &CHistoryStore::entries() const
{
    takeLoaded();
    sortIfNeeded();
    return m_entries;
}

void CHistoryStore::schedule()
{
    m_dirty = true;
    if (!m_timer.isActive())
        m_timer.start();
}

int CHistoryStore::size() const
{
    takeLoaded();
    return int(m_entries.size());
}

void CHistoryStore::record(const QByteArray &url, const QByteArray &title)
{
    if (url.isEmpty() || url.size() > HistoryFile::MaxUrlBytes)
        return;
    if (m_loading && m_loading->isDone())
        takeLoaded();
    if (m_loading) {
        // The read is not done: the visit waits for it, the write too.
        m_early.append(EarlyVisit{url, title.left(HistoryFile::MaxTitleBytes), m_now()});
        schedule();
        emit changed();
        return;
    }
    recordAt(url, title, m_now());
    schedule();
    emit changed();
}

void CHistoryStore::recordAt(const QByteArray &url, const QByteArray &title, qint64 time)
{
    // Strictly later than the newest entry, so that the order of opening
    // holds even within one clock tick.
    const qint64 now = m_latest = std::max(time, m_latest + 1);
    const QByteArray shortTitle = title.left(HistoryFile::MaxTitleBytes);

    Visit &visit = m_visits[url];
    ++visit.count;
    visit.time = now;
    if (!shortTitle.isEmpty())
        visit.title = shortTitle;

    // Entries are updated or added in place and sorted when next read, so
    // that an open costs a hash look-up, not a pass over 100,000 entries.
    const auto it = m_index.constFind(url);
    if (it != m_index.cend()) {
        HistoryEntry &entry = m_entries[*it];
        entry.time = now;
        entry.count = entry.count == 0xFFFFFFFF ? entry.count : entry.count + 1;
        if (!shortTitle.isEmpty())
            entry.title = shortTitle;
        m_unsorted = m_unsorted || *it != 0;
    } else {
        if (m_entries.size() >= HistoryFile::MaxEntries)
            dropOldest();
        m_index.insert(url, m_entries.size());
        m_entries.append(HistoryEntry{url, shortTitle, now, 1});
        m_unsorted = m_unsorted || m_entries.size() > 1;
    }
}

void CHistoryStore::dropOldest()
{
    if (m_entries.isEmpty())
        return;
    const auto oldest = std::min_element(m_entries.cbegin(), m_entries.cend(),
                                         [](const HistoryEntry &a, const HistoryEntry &b) { return a.time < b.time; });
    const qsizetype at = oldest - m_entries.cbegin();
    m_index.remove(m_entries[at].url);
    if (at != m_entries.size() - 1) {
        m_entries[at] = std::move(m_entries.last());
        m_index.insert(m_entries[at].url, at);
        m_unsorted = true;
    }
    m_entries.removeLast();
}

void CHistoryStore::remove(const QList<QByteArray> &urls)
{
    if (urls.isEmpty())
        return;
    takeLoaded();
    const qint64 now = m_now();
    bool any = false;
    for (const QByteArray &url : urls) {
        m_removed.insert(url, std::max(now, m_visits.value(url).time));
        m_visits.remove(url);
        any = any || m_index.contains(url);
    }
    if (!any)
        return;
    sortIfNeeded();
    const QSet<QByteArray> gone(urls.cbegin(), urls.cend());
    m_entries.removeIf([&](const HistoryEntry &e) { return gone.contains(e.url); });
    rebuildIndex();
    schedule();
    emit changed();
}

void CHistoryStore::clear()
{
    takeLoaded();
    m_clearedAt = m_latest = std::max(m_now(), m_latest);
    m_visits.clear();
    m_removed.clear();
    m_entries.clear();
    m_index.clear();
    schedule();
    emit changed();
}

QList<int> CHistoryStore::matching(const QString &filter) const
{
    const QStringList words = filter.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    takeLoaded();
    sortIfNeeded();
    QList<int> rows;
    rows.reserve(m_entries.size());
    for (int i = 0; i < int(m_entries.size()); ++i) {
        if (!words.isEmpty()) {
            const HistoryEntry &e = m_entries[i];
            const QString title = displayText(e.title);
            const QString url = displayText(e.url);
            const bool all = std::all_of(words.cbegin(), words.cend(), [&](const QString &w) {
                return title.contains(w, Qt::CaseInsensitive) || url.contains(w, Qt::CaseInsensitive);
            });
            if (!all)
                continue;
        }
        rows.append(i);
    }
    return rows;
}

QList<HistoryEntry> CHistoryStore::merged(QList<HistoryEntry> onDisk) const
{
    // A clear or a removal takes what was there when it was made; what the
    // other copy opened after it stays.
    onDisk.removeIf([this](const HistoryEntry &e) {
        if (e.time <= m_clearedAt)
            return true;
        const auto removed = m_removed.constFind(e.url);
        return removed != m_removed.cend() && e.time <= *removed;
    });
    QHash<QByteArray, qsizetype> index;
    index.reserve(onDisk.size());
    for (qsizetype i = 0; i < onDisk.size(); ++i)
        index.insert(onDisk[i].url, i);
    for (auto it = m_visits.cbegin(); it != m_visits.cend(); ++it) {
        const auto found = index.constFind(it.key());
        if (found == index.cend()) {
            onDisk.append(HistoryEntry{it.key(), it->title, it->time, it->count});
            continue;
        }
        HistoryEntry &e = onDisk[*found];
        e.count = quint32(std::min<quint64>(quint64(e.count) + it->count, 0xFFFFFFFF));
        if (it->time >= e.time) {
            e.time = it->time;
            if (!it->title.isEmpty())
                e.title = it->title;
        }
    }
    return HistoryFile::normalised(std::move(onDisk));
}

bool CHistoryStore::flush()
{
    takeLoaded();
    m_timer.stop();
    if (!m_dirty)
        return true;
    const QString shown = QDir::toNativeSeparators(m_path);
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        // Someone else is writing; the next change (or the end of the run)
        // tries again. A lock left by a crashed copy is taken over by
        // QLockFile itself once it is stale.
        if (lock.error() != QLockFile::LockFailedError)
            warnOnce(tr("The history could not be saved: the lock file \"%1.lock\" cannot be made.")
                         .arg(shown));
        return false;
    }
    QList<HistoryEntry> result;
    if (m_stamp.valid() && HistoryFile::stampOf(m_path) == m_stamp) {
        // Nobody wrote since we did: what we hold is the merge already.
        result = entries();
    } else {
        HistoryFile::ReadResult onDisk = HistoryFile::read(m_path);
        if (onDisk.status == HistoryFile::ReadResult::Foreign || onDisk.status == HistoryFile::ReadResult::Unreadable)
            onDisk.entries.clear();
        result = merged(std::move(onDisk.entries));
    }
    QString problem;
    if (!HistoryFile::write(m_path, result, &problem)) {
        warnOnce(tr("The history could not be saved in \"%1\": %2").arg(shown, problem));
        return false;
    }
    m_stamp = HistoryFile::stampOf(m_path);
    m_visits.clear();
    m_removed.clear();
    m_clearedAt = -1;
    m_dirty = false;
    // A write that brought nothing from another copy leaves the list, and
    // whatever the user has marked in it, alone.
    if (result == entries())
        return true;
    m_entries = std::move(result);
    m_unsorted = false;
    if (!m_entries.isEmpty())
        m_latest = std::max(m_latest, m_entries.first().time);
    rebuildIndex();
    emit changed();
    return true;
}
