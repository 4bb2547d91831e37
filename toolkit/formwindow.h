#pragma once
// The small form windows (a transfer, an index search, a terminal session)
// take the room their form needs: not a share of the area cut to a default
// size, which leaves a small form lost in a large window or cuts its texts.
class QWidget;

namespace FormWindow {
// Resizes the child window that holds view (at any depth: a frame may wrap
// its view with a status bar) to its form, and keeps it within the area
// that holds it: no larger than the area, moved in from an edge it would
// cross. Nothing happens for a view outside a child window.
void fitToForm(QWidget *view);
}
