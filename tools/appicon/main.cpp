// tarnwick-appicon: draws the splash panel's gopher as the program's icon,
// one PNG per size the desktop's icon themes use, into a directory
// (resources/icons/app, where they are kept with the sources).
//
//     QT_QPA_PLATFORM=offscreen tarnwick-appicon resources/icons/app
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "app/splashpanel.h"

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QDir out(arguments.value(1, QStringLiteral(".")));
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // The drawing is taller than wide; a small margin keeps the
        // outline from touching the edge at small sizes.
        const qreal margin = size / 32.0;
        paintGopher(painter, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
        painter.end();
        const QString path = out.absoluteFilePath(QStringLiteral("tarnwick-%1.png").arg(size));
        if (!image.save(path)) {
            std::fprintf(stderr, "tarnwick-appicon: could not write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
