#include "services/view/formframe.h"

#include <QMdiSubWindow>

void fitFrameToForm(QWidget *view)
{
    for (QWidget *w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(w)) {
            frame->adjustSize();
            return;
        }
    }
}
