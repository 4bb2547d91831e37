// tarnwick-iconsheet: draws every picture, small and four times enlarged,
// into one sheet, so that a person can look them over side by side; the
// double-size drawings have rows of their own, at their own pixels.
//
//     QT_QPA_PLATFORM=offscreen tarnwick-iconsheet [OUT.png]
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "toolkit/itemicons.h"
#include "toolkit/toolbarpictures.h"

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString path = QDir::current().absoluteFilePath(arguments.value(1, QStringLiteral("icon-sheet.png")));

    // One row each: list icons, window icons at their large size, toolbar,
    // then the double-size list and toolbar drawings.
    const auto devicePixels = [](QPixmap pixmap) {
        pixmap.setDevicePixelRatio(1);
        return pixmap;
    };
    ItemIcons icons;
    constexpr int rowCount = 5;
    QList<QPixmap> rows[rowCount];
    for (int id : ItemIcons::listIconIds()) {
        rows[0].append(icons.listIcon(id));
        rows[3].append(devicePixels(icons.listIcon(id, 2)));
    }
    for (DocumentKind kind : ItemIcons::documentKinds())
        rows[1].append(icons.documentIcon(kind).pixmap(32, 32));
    for (int id : ToolbarPictures::commands()) {
        rows[2].append(ToolbarPictures::picture(id));
        rows[4].append(devicePixels(ToolbarPictures::picture(id, 2)));
    }

    const int cell = 36;
    qsizetype columns = 0;
    for (const QList<QPixmap> &row : rows)
        columns = qMax(columns, row.size());
    QImage sheet(int(columns) * cell * 2, rowCount * cell * 5, QImage::Format_ARGB32);
    sheet.fill(QColor(0xf4, 0xf4, 0xf4));
    QPainter painter(&sheet);
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QPixmap &pixmap = rows[r][c];
            const int x = c * cell * 2;
            const int y = r * cell * 5;
            painter.drawPixmap(x + 4, y + 4, pixmap);
            painter.drawPixmap(QRect(x + 4, y + 4 + cell + 4, 64, 64 * pixmap.height() / pixmap.width()), pixmap);
        }
    }
    painter.end();
    if (!sheet.save(path)) {
        std::fprintf(stderr, "tarnwick-iconsheet: could not write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}
