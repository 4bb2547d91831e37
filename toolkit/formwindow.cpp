#include "toolkit/formwindow.h"

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace FormWindow {

void fitToForm(QWidget *view)
{
    QMdiSubWindow *frame = nullptr;
    for (QWidget *w = view ? view->parentWidget() : nullptr; w && !frame; w = w->parentWidget())
        frame = qobject_cast<QMdiSubWindow *>(w);
    if (!frame)
        return;
    // Not shown yet, the window has not taken its style's fonts and
    // margins, which its hints depend on.
    frame->ensurePolished();
    // The texts just set have changed the hints, which the layouts on the
    // way up learn only on a later pass of the loop: they are asked now.
    for (QWidget *w = view; w && w != frame; w = w->parentWidget()) {
        if (QLayout *layout = w->layout())
            layout->invalidate();
        w->updateGeometry();
    }
    QSize size = frame->sizeHint().expandedTo(frame->minimumSizeHint());
    QMdiArea *area = frame->mdiArea();
    const QSize room = area ? area->viewport()->size() : QSize();
    if (room.isEmpty()) {
        frame->resize(size);
        return;
    }
    size = size.boundedTo(room);
    frame->resize(size);
    QPoint at = frame->pos();
    at.setX(qMax(0, qMin(at.x(), room.width() - size.width())));
    at.setY(qMax(0, qMin(at.y(), room.height() - size.height())));
    frame->move(at);
}

} // namespace FormWindow
