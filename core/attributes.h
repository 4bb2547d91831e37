#pragma once
// Gopher+ attribute blocks (+INFO, +ADMIN, +VIEWS, +ABSTRACT, +ASK and any
// other "+" heading) turned into the fields of an item: a readable attribute
// text, the view list and the ask list. Shared by the directory listing, the
// attribute fetch and the ask form, which all receive the same block text.
#include <QByteArray>
#include <QString>

#include "core/bookmark.h"

// Replaces item's attribute text and appends to its view and ask lists.
// Lines end at CR or LF, runs of line ends count as one, a line holding a
// single "." ends the text and a last line without a line end is dropped
// (it may be the cut-off end of a capped reply). The text is taken by value
// so callers can hand over a reply they no longer need.
void parseAttributeBlocks(CBookmark &item, QByteArray text);

// A line of that text as the user reads it: the headings the parse writes
// in the user's language, every other line (the server's) as it came.
QString shownAttributeLine(const QString &line);
