#pragma once
// Where the quick-fetch dialog's controls go when it is resized: the lists
// keep their top-left corners and grow down to the row of buttons, the
// bookmarks list grows to the right, and the buttons keep their sizes in a
// row centred along the bottom. Plain arithmetic, so tests call it directly.
#include <QRect>
#include <QSize>

struct QuickFetchLayout {
    QRect categories, bookmarks, ok, cancel, help;
    // The distance of the "Bookmarks:" label from the top: the margin used
    // everywhere else.
    int margin = 0;

    QuickFetchLayout arranged(QSize client) const;
    // The smallest client area in which every control keeps some room.
    QSize minimumClient() const;
};
