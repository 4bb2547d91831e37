#pragma once
// Saving a category while another copy of the program saves it too: what
// this copy changed since it read the category is laid over the category as
// it is on disk now, so that neither copy's bookmarks are lost to the other.
#include <QByteArray>
#include <QList>
#include <optional>

// One bookmark's five values as its category section holds them; a value
// the section lacks is none.
struct StoredBookmark {
    std::optional<QByteArray> name, type, port, path, host;
    // Written only for a TLS bookmark, so older files and programs see
    // nothing new.
    std::optional<QByteArray> tls = std::nullopt;
    bool operator==(const StoredBookmark &) const = default;
};

namespace BookmarkMerge {

// A bookmark on disk, with the key that tells it apart: equal keys are the
// same bookmark. An empty key never matches (a bookmark this copy could not
// load, kept as it is).
struct OnDisk {
    QByteArray key;
    StoredBookmark stored;
};

// base: the keys of the category as this copy last read or saved it.
// ours: the category as this copy saves it now, with the key of each.
// theirs: the category on disk now.
//
// A bookmark of base that ours no longer has was deleted here and leaves
// theirs; one of ours that base lacks was added here (or edited: it takes
// the place of the one it replaced) and joins theirs. Everything else of
// theirs stays as it is, in its order, so bookmarks another copy added,
// edited or kept survive, and so do those deleted here that it edited.
QList<StoredBookmark> merge(const QList<QByteArray> &base, const QList<OnDisk> &ours, const QList<OnDisk> &theirs);

}  // namespace BookmarkMerge
