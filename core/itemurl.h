#pragma once
// The two text forms of an item: the URL form "<URL=gopher://...>", which is
// also the identity of an open window, and the "Name=/Type=/..." block of
// the clipboard. Both are bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class CBookmark;

// "<URL=gopher://host[:port]/[type escaped-selector]>", "gophers://" for an
// item fetched over TLS. The selector is cut at
// its first CR or LF; a directory with an empty selector has no type letter.
QByteArray itemUrl(const CBookmark &item);

// Letters, digits and "$-_.+!*'()" stay; every other byte becomes "%XX".
QByteArray urlEscape(QByteArrayView text);

// "%XX" (either case) becomes its byte. A "%" without two hex digits after
// it is kept as it is, so damaged text never loses or invents bytes. Text
// that holds a "%" first loses its first run of blanks, TABs, CRs and LFs:
// a URL that was wrapped or padded when pasted still decodes.
QByteArray urlUnescape(QByteArrayView text);

// Fills item from the first "gopher://" or "gophers://" URL in text (the
// scheme in any case; the second sets the TLS flag)
// and returns true. Without one, or when the URL cannot be fetched as it
// stands (a user name, a port outside 1-65535, a host that is no name or
// address, a selector with a line break or NUL), leaves item alone, says why
// in problem and returns false. Title, attribute text, lists and parent URL
// are kept; an empty title becomes "host:port". A fragment is dropped.
bool parseUrl(QByteArrayView text, CBookmark &item, QString *problem = nullptr);

// Why a selector cannot be sent as it stands (a CR or LF would end the
// request line early, a NUL would cut it short at many servers); empty when
// it can.
QString selectorProblem(QByteArrayView selector);

// The host as a URL writes it: an IPv6 address in brackets.
QByteArray urlHost(QByteArrayView host);

// The clipboard block: Name=, Type=, Port=, Path=, Host= lines, the URL and
// a line with the type name, each ended by CR LF.
QByteArray itemTextBlock(const CBookmark &item);
