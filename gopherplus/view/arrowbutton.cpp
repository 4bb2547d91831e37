#include "gopherplus/view/arrowbutton.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

#include "toolkit/iconfiles.h"

CArrowButton::CArrowButton(const QString &picture, const QString &accessibleName, QWidget *parent)
    : QAbstractButton(parent), m_up(IconFiles::load(picture)), m_pressed(IconFiles::load(picture + QStringLiteral("-pressed"))),
      m_upDoubled(IconFiles::loadDoubled(picture)), m_pressedDoubled(IconFiles::loadDoubled(picture + QStringLiteral("-pressed")))
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CArrowButton::sizeHint() const
{
    return m_up.isNull() ? QSize(22, 22) : m_up.size();
}

void CArrowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The screen's ratio can change as the window moves, so it is asked at
    // every paint.
    const bool doubled = devicePixelRatioF() >= 1.5 && !m_upDoubled.isNull() && !m_pressedDoubled.isNull();
    if (doubled)
        painter.drawPixmap(0, 0, isDown() ? m_pressedDoubled : m_upDoubled);
    else
        painter.drawPixmap(0, 0, isDown() ? m_pressed : m_up);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
