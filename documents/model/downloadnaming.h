#pragma once
// How a download is named: the file name from the selector or the title,
// made safe for the file system, its extension, the save dialog's file
// types, and the numbered name a clash gets. Plain rules, so they are
// tested without a transfer.
#include <QByteArray>
#include <QString>
#include <functional>

class CBookmark;

// The Gopher+ view an item's request asks for (after TAB "+"), cut at the
// first blank, CR or LF; empty when it asks for none.
QByteArray requestedView(const CBookmark &item);

// The extension an item type's files usually have ("bin" for those with
// none of their own).
QString typeExtension(char typeLetter);

// The usual extension of a MIME type ("image/jpeg" gives "jpg"); empty
// when the type is unknown.
QString mimeExtension(const QByteArray &mimeType);

// The extension a file name already has: the text after its last period,
// when that is a short run of letters and digits with a letter in it.
QString nameExtension(const QString &name);

// text as a single file name: no '/', NUL or control characters, no
// leading '-' or '.', at most 255 bytes once encoded. Empty when nothing
// usable is left.
QString safeFileName(const QString &text);

// The name a download of item gets: the selector's last path component,
// else the title, else "gopher"; with the name's own extension, else the
// requested view's (viewExtension gives a configured view's, "" for none,
// then its MIME type's), else the item type's.
struct DownloadName {
    QString fileName;
    QString extension;        // the one it ends with, without the dot
    bool typeOnly = false;    // the extension is only the item type's
};
DownloadName downloadName(const CBookmark &item, const std::function<QString(const QByteArray &view)> &viewExtension);

// The name a clash takes: "name (2).ext" for number 2, still within 255
// bytes. Number 1 is the name itself.
QString numberedFileName(const QString &name, int number);

struct DownloadFileTypes {
    QString extension;   // the default one, when the rules gave none
    QString filter;      // in the file dialog's form: "Gif (*.gif);;...;;All Files (*)"
};
// The save dialog's file types for an extension (empty: from the item type).
DownloadFileTypes downloadFileTypes(const QString &extension, char typeLetter);

// Only letters, digits, '-' and '_'.
QString safeExtension(const QString &text);
