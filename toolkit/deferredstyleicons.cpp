#include "toolkit/deferredstyleicons.h"

#include "toolkit/iconfiles.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

DeferredStyleIcons::DeferredStyleIcons(const QString &key) : QProxyStyle(key) {}

QIcon DeferredStyleIcons::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    if (option)
        direction = option->direction;
    else if (widget)
        direction = widget->layoutDirection();
    return IconFiles::deferredIcon([style = QPointer<const DeferredStyleIcons>(this), icon, direction] {
        return style ? style->baseIcon(icon, direction) : QIcon();
    });
}

QIcon DeferredStyleIcons::baseIcon(StandardPixmap icon, Qt::LayoutDirection direction) const
{
    QStyleOption option;
    option.direction = direction;
    return baseStyle()->standardIcon(icon, &option, nullptr);
}
