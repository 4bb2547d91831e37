#include "app/splashpanel.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QSize kPanelSize(420, 190);
const QColor kFur(150, 100, 60);
const QColor kFurDark(110, 70, 40);
const QColor kBelly(222, 190, 150);
const QColor kNose(70, 40, 35);
const QColor kTooth(250, 250, 240);
}

void paintGopher(QPainter &p, const QRectF &rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 100 x 120 grid, then scaled into the rectangle.
    const qreal scale = qMin(rect.width() / 100.0, rect.height() / 120.0);
    p.translate(rect.center().x() - 50 * scale, rect.center().y() - 60 * scale);
    p.scale(scale, scale);
    QPen outline(kFurDark, 2);
    p.setPen(outline);

    // Body, a pear resting on the ground.
    QPainterPath body;
    body.moveTo(50, 40);
    body.cubicTo(88, 40, 96, 112, 50, 114);
    body.cubicTo(4, 112, 12, 40, 50, 40);
    p.setBrush(kFur);
    p.drawPath(body);
    p.setBrush(kBelly);
    p.drawEllipse(QRectF(33, 66, 34, 44));

    // Feet and paws.
    p.setBrush(kFurDark);
    p.drawEllipse(QRectF(22, 106, 22, 10));
    p.drawEllipse(QRectF(56, 106, 22, 10));
    p.setBrush(kFur);
    p.drawEllipse(QRectF(28, 66, 14, 11));
    p.drawEllipse(QRectF(58, 66, 14, 11));

    // Head with round ears.
    p.drawEllipse(QRectF(22, 4, 12, 12));
    p.drawEllipse(QRectF(66, 4, 12, 12));
    p.drawEllipse(QRectF(24, 8, 52, 44));

    // Eyes with a highlight, so it looks at you.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(34, 18, 12, 13));
    p.drawEllipse(QRectF(54, 18, 12, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(38, 22, 6, 7));
    p.drawEllipse(QRectF(56, 22, 6, 7));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(40, 23, 2, 2));
    p.drawEllipse(QRectF(58, 23, 2, 2));

    // Muzzle, nose, whiskers, smile and the two front teeth.
    p.setPen(outline);
    p.setBrush(kBelly);
    p.drawEllipse(QRectF(38, 32, 24, 16));
    p.setBrush(kNose);
    p.drawEllipse(QRectF(46, 32, 8, 6));
    p.setPen(QPen(kFurDark, 1));
    for (int side : {-1, 1}) {
        p.drawLine(QPointF(50 + side * 10, 39), QPointF(50 + side * 24, 35));
        p.drawLine(QPointF(50 + side * 10, 41), QPointF(50 + side * 24, 43));
    }
    p.setPen(QPen(kFurDark, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(42, 36, 16, 8), 200 * 16, 140 * 16);
    p.setPen(QPen(kFurDark, 1));
    p.setBrush(kTooth);
    p.drawRect(QRectF(46.5, 43.5, 3.5, 5));
    p.drawRect(QRectF(50, 43.5, 3.5, 5));
    p.restore();
}

SplashPanel::SplashPanel(const QString &applicationName, QWidget *parent)
    : QWidget(parent), m_name(applicationName),
      m_lines(tr("A client for Gopher and Gopher+\n\n"
                 "Directories, documents, searches,\n"
                 "phone books and bookmarks"))
{
    setObjectName(QStringLiteral("splashPanel"));
    // Painted, so a screen reader finds the words here.
    setAccessibleName(m_name);
    setAccessibleDescription(m_lines);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kPanelSize);
    centreOverParent();
}

void SplashPanel::centreOverParent()
{
    if (QWidget *p = parentWidget())
        move((p->width() - width()) / 2, (p->height() - height()) / 2);
}

void SplashPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.fillRect(rect(), QColor(192, 192, 192));
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(frame.topLeft(), frame.topRight());
    p.drawLine(frame.topLeft(), frame.bottomLeft());
    p.setPen(QPen(QColor(96, 96, 96), 1));
    p.drawLine(frame.bottomLeft(), frame.bottomRight());
    p.drawLine(frame.topRight(), frame.bottomRight());

    const QRectF picture(14, 14, 130, height() - 28);
    p.fillRect(picture, QColor(205, 228, 245));
    paintGopher(p, picture.adjusted(6, 6, -6, -6));

    const QRectF text(picture.right() + 12, 18, width() - picture.right() - 30, height() - 36);
    QFont title = font();
    title.setPointSizeF(title.pointSizeF() * 1.6);
    title.setBold(true);
    p.setPen(Qt::black);
    p.setFont(title);
    const QRectF titleRect(text.left(), text.top(), text.width(), text.height() / 3);
    p.drawText(titleRect, Qt::AlignCenter, m_name);
    p.setFont(font());
    const QRectF lines(text.left(), titleRect.bottom(), text.width(), text.height() - titleRect.height());
    p.drawText(lines, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_lines);
}
