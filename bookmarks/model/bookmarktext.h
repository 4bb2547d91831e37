#pragma once
// Bookmarks as clipboard text: the editor copies item text blocks and pastes
// them back, along with gopher URLs taken from any other text.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include "core/bookmark.h"

namespace BookmarkText {

// Each bookmark's item text block followed by an empty line.
QByteArray blocks(const QList<const CBookmark *> &items);

// The bookmarks the text names, in text order. A record runs from one
// "Host=", "Name=", "Type=", "Port=" or "Path=" key, or one gopher URL, to
// where a key comes again, a second URL comes, or a key follows the URL: so
// a block without one of the keys never takes that key from the next block.
// A value runs to the end of its line or of its record, whichever is first.
// A record with a host is an item text block (empty type: a directory,
// empty port: 70); without one, its URL names the item. A record naming no
// server gives nothing.
QList<CBookmark> parse(QByteArrayView text);

} // namespace BookmarkText
