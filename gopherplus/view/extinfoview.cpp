#include "gopherplus/view/extinfoview.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

#include "gopherplus/model/extinfodoc.h"

namespace {
constexpr int FormWidthUnits = 218;
constexpr int FormHeightUnits = 19;
}

CExtInfo::CExtInfo(CExtInfoDoc *, QWidget *parent)
    : QWidget(parent), m_message(new QLabel(tr("Getting extended information for bookmark ..."), this))
{
    m_message->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
}

QSize CExtInfo::sizeHint() const
{
    // Dialog units: a quarter of the average character width across, an
    // eighth of the character height down.
    const QFontMetrics metrics(font());
    const QSize form(FormWidthUnits * metrics.averageCharWidth() / 4, FormHeightUnits * metrics.height() / 8);
    // Never so small that the line is cut, whatever the font's shape.
    return form.expandedTo(m_message->sizeHint() + QSize(8, 4));
}

void CExtInfo::documentChanged(CDocument *, const DocumentNotice &notice)
{
    if (const auto *cancelled = notice.as<ExtInfoCancelled>()) {
        m_message->setText(cancelled->text);
        m_message->setWordWrap(true);
        if (QWidget *frame = parentWidget())
            frame->adjustSize();
        return;
    }
    // The first full update is the window's initial one: fit the frame to
    // the form once, and leave any later size to the user.
    if (m_sized || !notice.isEverything())
        return;
    m_sized = true;
    if (QWidget *frame = parentWidget())
        frame->adjustSize();
}
