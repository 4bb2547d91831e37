#include "toolkit/deferredstyleicons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

namespace {

// Stands in for a standard icon until something needs its pictures; from
// then on it is that icon.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const DeferredStyleIcons *style, QStyle::StandardPixmap icon, Qt::LayoutDirection direction)
        : m_style(style), m_icon(icon), m_direction(direction)
    {
    }

    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("TarnwickDeferredStyleIcon"); }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return real().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return real().availableSizes(mode, state);
    }
    // Asking whether there is an icon must not read it: a menu asks that
    // of every entry it lays out.
    bool isNull() override { return m_read ? m_real.isNull() : false; }

private:
    QIcon &real()
    {
        if (!m_read) {
            m_read = true;
            if (m_style)
                m_real = m_style->baseIcon(m_icon, m_direction);
        }
        return m_real;
    }

    QPointer<const DeferredStyleIcons> m_style;
    QStyle::StandardPixmap m_icon;
    Qt::LayoutDirection m_direction;
    QIcon m_real;
    bool m_read = false;
};

} // namespace

DeferredStyleIcons::DeferredStyleIcons(const QString &key) : QProxyStyle(key) {}

QIcon DeferredStyleIcons::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    if (option)
        direction = option->direction;
    else if (widget)
        direction = widget->layoutDirection();
    return QIcon(new DeferredIconEngine(this, icon, direction));
}

QIcon DeferredStyleIcons::baseIcon(StandardPixmap icon, Qt::LayoutDirection direction) const
{
    QStyleOption option;
    option.direction = direction;
    return baseStyle()->standardIcon(icon, &option, nullptr);
}
