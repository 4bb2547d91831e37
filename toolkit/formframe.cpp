#include "toolkit/formframe.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void fitFrameToForm(QWidget *view)
{
    QMdiSubWindow *frame = nullptr;
    for (QWidget *w = view ? view->parentWidget() : nullptr; w && !frame; w = w->parentWidget())
        frame = qobject_cast<QMdiSubWindow *>(w);
    if (!frame)
        return;
    // Until the frame is shown no layout request is handled, so every layout
    // between the view and the frame still holds the size hints from before
    // the texts were set (the frame came out narrower than its labels).
    for (QWidget *w = view; w && w != frame; w = w->parentWidget())
        w->updateGeometry();
    frame->adjustSize();
    // A form can hold server text (a login hint of any length): it stays
    // inside the area from where it was put, rather than being pushed back
    // over the corner window.
    if (QMdiArea *area = frame->mdiArea()) {
        const QSize room = area->viewport()->size();
        QSize fromHere = room - QSize(frame->x(), frame->y());
        if (fromHere.width() < frame->minimumWidth() || fromHere.height() < frame->minimumHeight())
            fromHere = room;
        frame->resize(frame->size().boundedTo(fromHere));
    }
}
