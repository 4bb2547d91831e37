#pragma once
// The main window's saved placement ("Settings"/"WindowPos"): ten numbers,
// flags, show command, minimized and maximized positions and the normal
// rectangle, in screen pixels.
#include <QByteArray>
#include <QRect>
#include <optional>

namespace ShowCommand {
enum : int { Hide = 0, Normal = 1, Minimized = 2, Maximized = 3 };
}

struct WindowPlacement {
    unsigned flags = 0;          // 2: restore to maximized
    unsigned showCommand = ShowCommand::Normal;
    QPoint minimizedPosition{-1, -1};
    QPoint maximizedPosition{-1, -1};
    QRect normal;                // left, top, right, bottom as stored

    // The placement a first run (or a placement that does not fit) gets:
    // the desktop less a fortieth at each side.
    static WindowPlacement defaultFor(const QRect &desktop, unsigned showCommand);
    // None when the text is not exactly ten numbers of the stored format.
    static std::optional<WindowPlacement> parse(const QByteArray &text);
    QByteArray format() const;

    // The placement to apply at start-up: the saved one when its normal
    // rectangle lies within the desktop, else the default (an empty or
    // inverted rectangle never fits); a start-up show command other than
    // normal replaces the saved one.
    static WindowPlacement forStartup(const std::optional<WindowPlacement> &saved, const QRect &desktop,
                                      unsigned startupShowCommand);

    // QRect keeps right and bottom inclusive; the stored form does not. A
    // null QRect for an empty or inverted rectangle, or one QRect cannot
    // hold; the arithmetic is 64-bit, so no stored value overflows it.
    static QRect fromStored(qint64 left, qint64 top, qint64 right, qint64 bottom);
};
