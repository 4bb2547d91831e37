#include "bookmarks/model/bookmarkmerge.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace BookmarkMerge {

QList<StoredBookmark> merge(const QList<QByteArray> &base, const QList<OnDisk> &ours, const QList<OnDisk> &theirs)
{
    // Which of ours were in base, and which of base are still in ours: by
    // count, so that two equal bookmarks are two.
    QHash<QByteArray, int> unmatched;
    for (const QByteArray &key : base)
        ++unmatched[key];
    std::vector<bool> oursKept(size_t(ours.size()), false);
    QHash<QByteArray, int> keptCount;
    for (qsizetype k = 0; k < ours.size(); ++k) {
        auto it = unmatched.find(ours[k].key);
        if (it != unmatched.end() && *it > 0) {
            --*it;
            ++keptCount[ours[k].key];
            oursKept[size_t(k)] = true;
        }
    }
    std::vector<bool> baseGone(size_t(base.size()), false);
    for (qsizetype i = 0; i < base.size(); ++i) {
        auto it = keptCount.find(base[i]);
        if (it != keptCount.end() && *it > 0)
            --*it;
        else
            baseGone[size_t(i)] = true;
    }

    // An edit replaces its bookmark where it stands: ours keeps base's order,
    // so a bookmark gone from base beside a new one of ours is taken for the
    // one the new one replaced. Guessing wrong only moves a bookmark.
    struct Change {
        qsizetype baseIndex;  // < 0: a bookmark only added
        qsizetype oursIndex;  // < 0: a bookmark only deleted
    };
    std::vector<Change> changes;
    qsizetype i = 0, k = 0;
    while (i < base.size() || k < ours.size()) {
        const bool gone = i < base.size() && baseGone[size_t(i)];
        const bool added = k < ours.size() && !oursKept[size_t(k)];
        if (gone && added)
            changes.push_back({i++, k++});
        else if (gone)
            changes.push_back({i++, -1});
        else if (added)
            changes.push_back({-1, k++});
        else {
            i += i < base.size();
            k += k < ours.size();
        }
    }

    // Each of theirs is found once by its key, first occurrence first.
    QHash<QByteArray, std::vector<qsizetype>> where;
    for (qsizetype t = theirs.size() - 1; t >= 0; --t) {
        if (!theirs[t].key.isEmpty())
            where[theirs[t].key].push_back(t);
    }
    auto take = [&](const QByteArray &key) -> qsizetype {
        auto it = where.find(key);
        if (it == where.end() || it->empty())
            return -1;
        const qsizetype t = it->back();
        it->pop_back();
        return t;
    };

    std::vector<std::optional<StoredBookmark>> places;
    places.reserve(size_t(theirs.size()));
    for (const OnDisk &entry : theirs)
        places.emplace_back(entry.stored);
    std::vector<qsizetype> appended;
    for (const Change &change : changes) {
        const qsizetype t = change.baseIndex >= 0 ? take(base[change.baseIndex]) : -1;
        if (change.oursIndex < 0) {
            if (t >= 0)
                places[size_t(t)].reset();
        } else if (t >= 0) {
            places[size_t(t)] = ours[change.oursIndex].stored;
        } else {
            // Added here, or edited here while the other copy deleted or
            // edited it: an edit is not lost either.
            appended.push_back(change.oursIndex);
        }
    }
    std::sort(appended.begin(), appended.end());

    QList<StoredBookmark> merged;
    merged.reserve(qsizetype(places.size() + appended.size()));
    for (std::optional<StoredBookmark> &place : places) {
        if (place)
            merged.append(std::move(*place));
    }
    for (const qsizetype at : appended)
        merged.append(ours[at].stored);
    return merged;
}

}  // namespace BookmarkMerge
