#pragma once
// Form windows (index search, terminal session, and any other window that
// is a fixed form) take exactly the room their form needs.
class QWidget;

// Resizes the child frame around view so that view gets its size hint,
// with the texts it holds now. Works before the frame is first shown.
void fitFrameToForm(QWidget *view);
