#pragma once
// How a download is named: the extension from the item's view, selector or
// title, the save dialog's file types, and the automatic name in the
// download directory. Plain rules, so they are tested without a transfer.
#include <QByteArray>
#include <QString>
#include <functional>

class CBookmark;

// The Gopher+ view an item's request asks for (after TAB "+"), cut at the
// first blank, CR or LF; empty when it asks for none.
QByteArray requestedView(const QByteArray &selector);

// The extension of a download, without the dot; empty when no rule gives
// one. viewExtension gives the configured extension of a view ("" when the
// view is not configured). Only letters, digits, '-' and '_' are kept, so an
// extension can never carry a path into a file name.
QString downloadExtension(const CBookmark &item, const std::function<QString(const QByteArray &view)> &viewExtension);

struct DownloadFileTypes {
    QString extension;   // the default one, when the rules gave none
    QString filter;      // in the file dialog's form: "Gif (*.gif);;...;;All Files (*)"
};
// The save dialog's file types for an extension (empty: from the item type).
DownloadFileTypes downloadFileTypes(const QString &extension, char typeLetter);

// Only letters, digits, '-' and '_'.
QString safeExtension(const QString &text);
