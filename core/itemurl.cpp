#include "core/itemurl.h"

#include "core/bookmark.h"
#include "core/itemtypes.h"

namespace {

bool isUnreserved(char c)
{
    // Everything else is escaped, the slash too: the bookmark store keeps
    // whole selectors in one settings value with this escaping.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '$': case '-': case '_': case '.': case '+':
    case '!': case '*': case '\'': case '(': case ')':
        return true;
    default:
        return false;
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The URL form keeps the slashes of a selector, so the URL reads as the
// path it is and other clients take it as they would any gopher URL.
QByteArray escapeUrlPath(QByteArrayView selector)
{
    QByteArray escaped;
    escaped.reserve(selector.size());
    qsizetype start = 0;
    for (qsizetype slash; (slash = selector.indexOf('/', start)) >= 0; start = slash + 1) {
        escaped += urlEscape(selector.sliced(start, slash - start));
        escaped += '/';
    }
    escaped += urlEscape(selector.sliced(start));
    return escaped;
}

bool isBlankOrLineEnd(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Text up to the first byte of stops; all of it when none occurs.
QByteArrayView cutBefore(QByteArrayView text, QByteArrayView stops)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (stops.contains(text[i]))
            return text.first(i);
    }
    return text;
}

} // namespace

QByteArray itemUrl(const CBookmark &item)
{
    QByteArray url("<URL=gopher://");
    url += item.host();
    if (item.port() != CBookmark::DefaultPort) {
        url += ':';
        url += QByteArray::number(item.port());
    }
    url += '/';
    const QByteArrayView selector = cutBefore(item.selector(), "\r\n");
    if (item.type() != '1' || !selector.isEmpty()) {
        url += item.type();
        url += escapeUrlPath(selector);
    }
    url += '>';
    return url;
}

QByteArray urlEscape(QByteArrayView text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (isUnreserved(c)) {
            escaped += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            escaped += '%';
            escaped += hex[byte >> 4];
            escaped += hex[byte & 0x0f];
        }
    }
    return escaped;
}

QByteArray urlUnescape(QByteArrayView text)
{
    if (!text.contains('%'))
        return text.toByteArray();

    // The run goes before decoding, so a "%" on one side of it and hex digits
    // on the other join up, as they did before the text was wrapped.
    QByteArray joined;
    QByteArrayView source = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBlankOrLineEnd(text[i]))
            continue;
        qsizetype runEnd = i;
        while (runEnd < text.size() && isBlankOrLineEnd(text[runEnd]))
            ++runEnd;
        joined.reserve(text.size());
        joined.append(text.first(i));
        joined.append(text.sliced(runEnd));
        source = joined;
        break;
    }

    QByteArray decoded;
    decoded.reserve(source.size());
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source[i] == '%' && i + 2 < source.size()) {
            const int high = hexValue(source[i + 1]);
            const int low = hexValue(source[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += source[i];
    }
    return decoded;
}

bool parseUrl(QByteArrayView text, CBookmark &item)
{
    qsizetype at = text.indexOf(QByteArrayView("gopher://"));
    if (at < 0)
        at = text.indexOf(QByteArrayView("GOPHER://"));
    if (at < 0)
        return false;

    // A URL quoted in HTML or written as "<URL=...>" ends at the quote.
    const QByteArrayView rest = cutBefore(text.sliced(at + 9), "\" >");

    QByteArrayView host = rest;
    quint16 port = CBookmark::DefaultPort;
    char type = '1';
    QByteArray selector;
    bool gopherPlus = false;

    qsizetype p = -1;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == ':' || rest[i] == '/') {
            p = i;
            break;
        }
    }
    if (p >= 0) {
        host = rest.first(p);
        if (rest[p] == ':')
            port = CBookmark::portFromDigits(rest.sliced(p + 1));
        const qsizetype slash = rest.indexOf('/');
        if (slash >= 0 && slash + 1 < rest.size()) {
            const QByteArrayView path = rest.sliced(slash + 1);
            type = path.front();
            selector = urlUnescape(path.sliced(1));
            gopherPlus = selector.contains("\t+") || selector.contains("\t!") || selector.contains("\t$");
        }
    }

    // Always added, even after an escaped CR LF inside the path, so that the
    // request text ends where the server expects it to.
    selector += "\r\n";
    item.setType(type);
    item.setHost(host.toByteArray());
    item.setPort(port);
    item.setSelector(selector);
    if (item.title().isEmpty())
        item.setTitle(CBookmark::hostPortTitle(item.host(), port));
    item.setExpectedSize(0);
    item.clearFlags();
    item.setGopherPlus(gopherPlus);
    return true;
}

QByteArray itemTextBlock(const CBookmark &item)
{
    const char flagMark = item.isAsk() ? '?' : (item.isGopherPlus() ? '+' : '\0');

    QByteArray block;
    block += "Name=" + item.title() + "\r\n";
    block += "Type=";
    block += item.type();
    if (flagMark)
        block += flagMark;
    block += "\r\n";
    block += "Port=" + QByteArray::number(item.port()) + "\r\n";
    block += "Path=";
    // A search item's words after the TAB are part of what it fetches.
    if (item.type() == '7')
        block += item.selector();
    else
        block += cutBefore(item.selector(), "\t\r\n").toByteArray() + "\r\n";
    block += "Host=" + item.host() + "\r\n";
    block += itemUrl(item) + "\r\n** " + ItemTypes::typeName(item) + " **\r\n";
    return block;
}
