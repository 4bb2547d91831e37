#pragma once
// "tarnwick --dump URL": the documents and the engine without a window. A
// directory is printed one item a line, a text document line by line, a
// file item's bytes exactly as they came; a failure prints the message a
// window would have shown and ends with a non-zero status.
#include <QByteArray>
#include <QStringList>
#include <optional>

#include "core/textencoding.h"

class DumpRunner {
public:
    // The status of a run that nothing arrived for, or too little, in
    // timeoutSeconds: the one the timeout command gives.
    static constexpr int TimedOut = 124;

    // Runs the event loop until the item is complete, has failed or has
    // timed out (never with a timeout of 0); returns the process's exit
    // status.
    // With an encoding, titles and text lines are printed as UTF-8 read from
    // it; without one, every byte goes out as it came. For a gophers:// URL:
    // the trust file, and the fingerprint the user accepts (empty for none).
    struct Certificates {
        QString trustFile;
        QByteArray accept;
    };
    static int run(const QByteArray &url, const QString &settingsPath, int timeoutSeconds,
                   const std::optional<TextEncoding> &encoding = std::nullopt, const Certificates &certificates = {});

    // One directory item as printed: type, title, selector, host, port, and
    // "+" or "?" for Gopher+ items, TAB-separated.
    static QByteArray itemLine(const class CBookmark &item);
};
