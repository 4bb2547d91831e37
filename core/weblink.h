#pragma once
// Links out of Gopherspace: an 'h' item whose selector is "URL:" and a URL
// (the convention servers use for web links) names no file to fetch. This
// decides what such a link may become: a Gopher item we open ourselves, a
// URL the desktop opens, or nothing, with the reason.
#include <QByteArray>
#include <QString>

class CBookmark;

struct WebLink {
    enum Kind {
        NotALink,   // an ordinary item: fetch it
        Gopher,     // a gopher:// URL, opened in a window of ours
        Desktop,    // a web or mail URL for the desktop's handler
        Refused,    // nothing is opened; message says why
    };

    Kind kind = NotALink;
    QByteArray url;    // Gopher: the URL as the server wrote it
    QString target;    // Desktop: the URL, fully percent-encoded, as one argument
    QString message;   // Refused: for the user

    // What the item is, as a link.
    static WebLink of(const CBookmark &item);
    // The selector prefix that marks a link.
    static constexpr char Prefix[] = "URL:";
};
