#include "app/windowplacement.h"

#include <QList>
#include <limits>

namespace {
constexpr qint64 kIntMin = std::numeric_limits<int>::min();
constexpr qint64 kIntMax = std::numeric_limits<int>::max();

bool fitsInt(qint64 v) { return v >= kIntMin && v <= kIntMax; }
}

QRect WindowPlacement::fromStored(qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    if (right <= left || bottom <= top)
        return {};
    // QRect's width and height are ints too.
    if (!fitsInt(left) || !fitsInt(top) || !fitsInt(right - 1) || !fitsInt(bottom - 1) || right - left > kIntMax
        || bottom - top > kIntMax)
        return {};
    return QRect(QPoint(int(left), int(top)), QPoint(int(right - 1), int(bottom - 1)));
}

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
    qint64 values[10];
    for (int i = 0; i < 10; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        // The first two are unsigned in the stored form, the rest ints: a
        // number outside its type is not of the stored format.
        const bool inRange = i < 2 ? values[i] >= 0 && values[i] <= qint64(std::numeric_limits<unsigned>::max())
                                   : fitsInt(values[i]);
        if (!inRange)
            return std::nullopt;
    }
    WindowPlacement p;
    p.flags = unsigned(values[0]);
    p.showCommand = unsigned(values[1]);
    p.minimizedPosition = QPoint(int(values[2]), int(values[3]));
    p.maximizedPosition = QPoint(int(values[4]), int(values[5]));
    p.normal = fromStored(values[6], values[7], values[8], values[9]);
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
    const bool fits = r.isValid() && qint64(r.left()) >= desktop.left() && qint64(r.top()) >= desktop.top()
                      && qint64(r.right()) <= desktop.right() && qint64(r.bottom()) <= desktop.bottom();
    if (!fits) {
        WindowPlacement fallback = defaultFor(desktop, p.showCommand);
        fallback.flags = p.flags;
        return fallback;
    }
    return p;
}
