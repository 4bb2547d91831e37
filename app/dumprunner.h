#pragma once
// "tarnwick --dump URL": the documents and the engine without a window. A
// directory is printed one item a line, a text document line by line; a
// failure prints the message a window would have shown and ends with a
// non-zero status.
#include <QByteArray>
#include <QStringList>

class DumpRunner {
public:
    // Runs the event loop until the item is complete or has failed;
    // returns the process's exit status.
    static int run(const QByteArray &url, const QString &settingsPath);

    // One directory item as printed: type, title, selector, host, port, and
    // "+" or "?" for Gopher+ items, TAB-separated.
    static QByteArray itemLine(const class CBookmark &item);
};
