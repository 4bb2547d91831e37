#include "core/gopherplusrequest.h"

#include "core/bookmark.h"

namespace {
// A TAB part that is a Gopher+ request of its own: "+" with or without a
// view, "$" or "!". A URL or a bookmark that names one says exactly what
// to send, and a second mark would reach the server as a view name.
bool holdsGopherPlusPart(QByteArrayView line)
{
    for (qsizetype tab = line.indexOf('\t'); tab >= 0; tab = line.indexOf('\t', tab + 1)) {
        if (tab + 1 < line.size()) {
            const char mark = line[tab + 1];
            if (mark == '+' || mark == '$' || mark == '!')
                return true;
        }
    }
    return false;
}
}

QByteArray gopherPlusRequest(const CBookmark &item)
{
    QByteArray request = item.selector();
    qsizetype end = 0;
    while (end < request.size() && request[end] != '\r' && request[end] != '\n')
        ++end;
    request.truncate(end);
    if (holdsGopherPlusPart(request))
        return request + "\r\n";
    const bool listing = item.type() == '1' && (!item.isAsk() || request.isEmpty());
    return request + (listing ? "\t$\r\n" : "\t+\r\n");
}
