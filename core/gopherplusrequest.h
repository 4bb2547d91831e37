#pragma once
// The request a Gopher+ item is fetched with once its attributes are known
// and no view was chosen.
#include <QByteArray>

class CBookmark;

// The selector without its line end, then "\t$" for a listing (a directory;
// an ask form only for a server's top menu) or "\t+" for anything else,
// then CR LF.
QByteArray gopherPlusRequest(const CBookmark &item);
