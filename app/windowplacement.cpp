#include "app/windowplacement.h"

#include <QList>

WindowPlacement WindowPlacement::defaultFor(const QRect &desktop, unsigned showCommand)
{
    const int w = desktop.width();
    const int h = desktop.height();
    WindowPlacement p;
    p.showCommand = showCommand;
    p.normal = fromStored(desktop.left() + w / 40, desktop.top() + h / 40, desktop.left() + w - w / 40,
                          desktop.top() + h - h / 40);
    return p;
}

std::optional<WindowPlacement> WindowPlacement::parse(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split(',');
    if (parts.size() != 10)
        return std::nullopt;
    long values[10];
    for (int i = 0; i < 10; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toLong(&ok);
        if (!ok)
            return std::nullopt;
        // The first two are unsigned in the stored form.
        if (i < 2 && values[i] < 0)
            return std::nullopt;
    }
    WindowPlacement p;
    p.flags = unsigned(values[0]);
    p.showCommand = unsigned(values[1]);
    p.minimizedPosition = QPoint(int(values[2]), int(values[3]));
    p.maximizedPosition = QPoint(int(values[4]), int(values[5]));
    p.normal = fromStored(int(values[6]), int(values[7]), int(values[8]), int(values[9]));
    return p;
}

QByteArray WindowPlacement::format() const
{
    return QByteArray::number(flags) + ',' + QByteArray::number(showCommand) + ','
           + QByteArray::number(minimizedPosition.x()) + ',' + QByteArray::number(minimizedPosition.y()) + ','
           + QByteArray::number(maximizedPosition.x()) + ',' + QByteArray::number(maximizedPosition.y()) + ','
           + QByteArray::number(normal.left()) + ',' + QByteArray::number(normal.top()) + ','
           + QByteArray::number(normal.right() + 1) + ',' + QByteArray::number(normal.bottom() + 1);
}

WindowPlacement WindowPlacement::forStartup(const std::optional<WindowPlacement> &saved, const QRect &desktop,
                                            unsigned startupShowCommand)
{
    if (!saved)
        return defaultFor(desktop, startupShowCommand);
    WindowPlacement p = *saved;
    if (startupShowCommand != ShowCommand::Normal)
        p.showCommand = startupShowCommand;
    const QRect &r = p.normal;
    const bool fits = r.left() >= desktop.left() && r.top() >= desktop.top() && r.right() <= desktop.right()
                      && r.bottom() <= desktop.bottom();
    if (!fits) {
        WindowPlacement fallback = defaultFor(desktop, p.showCommand);
        fallback.flags = p.flags;
        return fallback;
    }
    return p;
}
