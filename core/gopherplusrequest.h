#pragma once
// The request a Gopher+ item is fetched with once its attributes are known
// and no view was chosen.
#include <QByteArray>

class CBookmark;

// The selector without its line end, then "\t$" for a listing (a directory;
// an ask form only for a server's top menu) or "\t+" for anything else,
// then CR LF. A request that already carries a Gopher+ part ("+", "$" or
// "!" after a TAB, as a URL or a bookmark may give it) is kept as it is.
QByteArray gopherPlusRequest(const CBookmark &item);
