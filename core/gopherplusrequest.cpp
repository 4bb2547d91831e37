#include "core/gopherplusrequest.h"

#include "core/bookmark.h"

namespace {
// A TAB part that is a Gopher+ request of its own: "+" with or without a
// view, "$" or "!". A URL or a bookmark that names one says exactly what
// to send, and a second mark would reach the server as a view name.
bool holdsGopherPlusPart(QByteArrayView suffix)
{
    for (qsizetype tab = suffix.indexOf('\t'); tab >= 0; tab = suffix.indexOf('\t', tab + 1)) {
        if (tab + 1 < suffix.size()) {
            const char mark = suffix[tab + 1];
            if (mark == '+' || mark == '$' || mark == '!')
                return true;
        }
    }
    return false;
}
}

QByteArray gopherPlusRequest(const CBookmark &item)
{
    QByteArray request = item.bareSelector() + item.requestSuffix();
    if (holdsGopherPlusPart(item.requestSuffix()))
        return request + "\r\n";
    const bool listing = item.type() == '1' && (!item.isAsk() || request.isEmpty());
    return request + (listing ? "\t$\r\n" : "\t+\r\n");
}
