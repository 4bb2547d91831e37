#include "core/gopherplusrequest.h"

#include "core/bookmark.h"

QByteArray gopherPlusRequest(const CBookmark &item)
{
    QByteArray request = item.selector();
    qsizetype end = 0;
    while (end < request.size() && request[end] != '\r' && request[end] != '\n')
        ++end;
    request.truncate(end);
    const bool listing = item.type() == '1' && (!item.isAsk() || request.isEmpty());
    return request + (listing ? "\t$\r\n" : "\t+\r\n");
}
