#include "core/itemurl.h"

#include <QCoreApplication>

#include "core/bookmark.h"
#include "core/itemtypes.h"
#include "core/text.h"
#include "platform/sockets.h"

#include <QUrl>
#include <optional>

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
    QByteArray url(item.isTls() ? "<URL=gophers://" : "<URL=gopher://");
    url += urlHost(item.host());
    if (item.port() != CBookmark::DefaultPort) {
        url += ':';
        url += QByteArray::number(item.port());
    }
    url += '/';
    // A stray CR or LF a server put in a selector ends the URL's path, as
    // it ends the request line at the server.
    const QByteArray line = item.bareSelector() + item.requestSuffix();
    const QByteArrayView selector = cutBefore(line, "\r\n");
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
            const int high = hexDigitValue(source[i + 1]);
            const int low = hexDigitValue(source[i + 2]);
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

namespace {

struct SchemeAt {
    qsizetype start = -1;
    qsizetype length = 0;
    bool tls = false;
};

// Where the first "gopher://" or "gophers://" starts, the scheme in any case.
SchemeAt schemeStart(QByteArrayView text)
{
    static constexpr QByteArrayView scheme("gopher");
    static constexpr QByteArrayView separator("://");
    auto matchesAt = [text](qsizetype i, QByteArrayView word) {
        if (i + word.size() > text.size())
            return false;
        for (qsizetype j = 0; j < word.size(); ++j) {
            if ((text[i + j] | 0x20) != word[j])
                return false;
        }
        return true;
    };
    for (qsizetype i = 0; i + scheme.size() + separator.size() <= text.size(); ++i) {
        if (!matchesAt(i, scheme))
            continue;
        const qsizetype after = i + scheme.size();
        if (text.sliced(after).startsWith(separator))
            return {i, scheme.size() + separator.size(), false};
        if ((text[after] | 0x20) == 's' && text.sliced(after + 1).startsWith(separator))
            return {i, scheme.size() + 1 + separator.size(), true};
    }
    return {};
}

// The port text of an authority: after the last ':' that is not inside
// brackets. Empty when none is written.
QByteArrayView portText(QByteArrayView authority)
{
    const qsizetype close = authority.lastIndexOf(']');
    const qsizetype colon = authority.lastIndexOf(':');
    if (colon < 0 || colon < close || (close < 0 && authority.startsWith('[')))
        return {};
    return authority.sliced(colon + 1);
}

struct Authority {
    QByteArray host;
    quint16 port = CBookmark::DefaultPort;
};

// Scheme and authority follow RFC 3986, so QUrl reads them; only what a
// Gopher client can connect to passes.
std::optional<Authority> readAuthority(QByteArrayView authority, QString *problem)
{
    auto refuse = [problem](const QString &why) -> std::optional<Authority> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    if (authority.contains('@'))
        return refuse(QCoreApplication::translate("ItemUrl", "A Gopher address takes no user name or password (\"user@host\")."));
    const QByteArrayView port = portText(authority);
    if (!port.isEmpty()) {
        bool digits = port.size() <= 5;
        for (const char c : port)
            digits = digits && c >= '0' && c <= '9';
        const int value = digits ? port.toInt() : 0;
        if (value < 1 || value > 65535)
            return refuse(QCoreApplication::translate("ItemUrl", "The port \"%1\" is not a number from 1 to 65535.").arg(displayText(port.toByteArray())));
    }
    QUrl url;
    url.setScheme(QStringLiteral("gopher"));
    url.setAuthority(QString::fromUtf8(authority), QUrl::StrictMode);
    const bool bracketed = authority.startsWith('[');
    Authority result;
    result.host = url.host(QUrl::FullyEncoded).toLatin1();
    if (!url.isValid() || (bracketed && !AsyncSockets::numericAddress(result.host, nullptr))
        || (!bracketed && result.host.contains(':')))
        return refuse(QCoreApplication::translate("ItemUrl", "\"%1\" is not a host name or address.")
                          .arg(displayText(authority.toByteArray())));
    if (result.host.isEmpty())
        return refuse(QCoreApplication::translate("ItemUrl", "The address names no host."));
    result.port = quint16(url.port(CBookmark::DefaultPort));
    return result;
}

} // namespace

bool parseUrl(QByteArrayView text, CBookmark &item, QString *problem)
{
    if (problem)
        problem->clear();
    const SchemeAt scheme = schemeStart(text);
    if (scheme.start < 0) {
        if (problem)
            *problem = QCoreApplication::translate("ItemUrl", "There is no gopher:// address in it.");
        return false;
    }

    // A URL quoted in HTML or written as "<URL=...>" ends at the quote.
    QByteArrayView rest = cutBefore(text.sliced(scheme.start + scheme.length), "\" >");
    // A fragment names a place inside what the server sends; it is no part
    // of the request.
    rest = cutBefore(rest, "#");

    const qsizetype slash = rest.indexOf('/');
    const QByteArrayView authority = cutBefore(slash < 0 ? rest : rest.first(slash), "?");
    const std::optional<Authority> where = readAuthority(authority, problem);
    if (!where)
        return false;

    char type = '1';
    QByteArray selector;
    if (slash >= 0 && slash + 1 < rest.size()) {
        const QByteArrayView path = rest.sliced(slash + 1);
        type = path.front();
        selector = urlUnescape(path.sliced(1));
    }
    if (const QString why = selectorProblem(selector); !why.isEmpty()) {
        if (problem)
            *problem = why;
        return false;
    }

    const bool gopherPlus = selector.contains("\t+") || selector.contains("\t!") || selector.contains("\t$");
    item.setType(type);
    item.setHost(where->host);
    item.setPort(where->port);
    item.setSelector(selector);
    if (item.title().isEmpty())
        item.setTitle(CBookmark::hostPortTitle(item.host(), where->port));
    item.setExpectedSize(0);
    item.clearFlags();
    item.setGopherPlus(gopherPlus);
    item.setTls(scheme.tls);
    return true;
}

QString selectorProblem(QByteArrayView selector)
{
    // Either line end would end the request early and make the rest of the
    // selector a second request.
    if (selector.contains('\r') || selector.contains('\n'))
        return QCoreApplication::translate("ItemUrl", "The selector holds a line break (%0D or %0A), which would split the request in two.");
    if (selector.contains('\0'))
        return QCoreApplication::translate("ItemUrl", "The selector holds a NUL byte (%00), where many servers would cut it short.");
    return {};
}

QByteArray urlHost(QByteArrayView host)
{
    // An IPv6 address is bracketed, or its colons would read as the port's.
    if (host.contains(':'))
        return '[' + host.toByteArray() + ']';
    return host.toByteArray();
}

QByteArray itemTextBlock(const CBookmark &item)
{
    QByteArray block;
    block += "Name=" + item.title() + "\r\n";
    block += "Type=";
    block += item.type();
    // Both marks, as the settings file keeps them: an ask form that is also
    // a Gopher+ item must paste back as both.
    if (item.isAsk())
        block += '?';
    if (item.isGopherPlus())
        block += '+';
    block += "\r\n";
    block += "Port=" + QByteArray::number(item.port()) + "\r\n";
    block += "Path=";
    // A search item's words after the TAB are part of what it fetches.
    if (item.type() == '7')
        block += item.request();
    else
        block += cutBefore(item.bareSelector(), "\r\n").toByteArray() + "\r\n";
    block += "Host=" + item.host() + "\r\n";
    block += itemUrl(item) + "\r\n** " + ItemTypes::typeName(item) + " **\r\n";
    return block;
}
