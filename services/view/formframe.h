#pragma once
// The small form windows (index search, terminal session) take exactly the
// room their form needs.
class QWidget;

// Resizes the child frame around view to fit the view's size hint.
void fitFrameToForm(QWidget *view);
