// tarnwick-appicon: draws the splash panel's gopher as the program's icon,
// one PNG per size the desktop's icon themes use and one SVG for the
// scalable place, into a directory (resources/icons/app, where they are
// kept with the sources).
//
//     QT_QPA_PLATFORM=offscreen tarnwick-appicon resources/icons/app
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#ifdef TARNWICK_HAVE_SVG
#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QSvgGenerator>
#endif

#include "app/splashpanel.h"

namespace {

// The drawing is taller than wide; a small margin keeps the outline from
// touching the edge at small sizes.
void paintIcon(QPainter &painter, qreal size)
{
    const qreal margin = size / 32.0;
    paintGopher(painter, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
}

bool writeSvg(const QString &path)
{
#ifdef TARNWICK_HAVE_SVG
    // Icon themes scale the picture to whatever size they need; the 256
    // grid only sets the proportions of the margin and the outline.
    constexpr int size = 256;
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(size, size));
    svg.setViewBox(QRect(0, 0, size, size));
    svg.setTitle(QStringLiteral("Tarnwick"));
    svg.setDescription(QStringLiteral("The icon of the Tarnwick Gopher client"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    paintIcon(painter, size);
    if (!painter.end())
        return false;
    // The generator gives the size in millimetres of its resolution; icon
    // themes read pixels.
    QString svgText = QString::fromUtf8(buffer.data());
    svgText.replace(QRegularExpression(QStringLiteral(R"(<svg width="[^"]*" height="[^"]*")")),
                    QStringLiteral(R"(<svg width="%1" height="%1")").arg(size));
    const QByteArray text = svgText.toUtf8();
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
#else
    std::fprintf(stderr, "tarnwick-appicon: built without Qt SVG, %s not written\n", qPrintable(path));
    return true;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QDir out(arguments.value(1, QStringLiteral(".")));
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintIcon(painter, size);
        painter.end();
        const QString path = out.absoluteFilePath(QStringLiteral("tarnwick-%1.png").arg(size));
        if (!image.save(path)) {
            std::fprintf(stderr, "tarnwick-appicon: could not write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    const QString svg = out.absoluteFilePath(QStringLiteral("tarnwick.svg"));
    if (!writeSvg(svg)) {
        std::fprintf(stderr, "tarnwick-appicon: could not write %s\n", qPrintable(svg));
        return 1;
    }
    std::printf("%s\n", qPrintable(svg));
    return 0;
}
