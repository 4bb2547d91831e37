// At a scale factor of 2 the toolbar and the directory list draw their
// pictures from the double-size drawings, one device pixel for each pixel
// drawn, instead of blowing the 16 x 16 pictures up into 2 x 2 blocks.
#include <QListView>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "app/mainframe.h"
#include "core/commandids.h"
#include "directory/model/gopherdir.h"
#include "directory/view/gopherdirview.h"
#include "settings/view/fontslots.h"
#include "tests/support/testservices.h"
#include "toolkit/iconfiles.h"
#include "toolkit/itemicons.h"
#include "toolkit/toolbarpictures.h"

namespace {

// Aligned 2 x 2 blocks of the area whose four pixels are not all one colour;
// a picture scaled up from half the size has none.
int mixedBlocks(const QImage &image, const QRect &area)
{
    int mixed = 0;
    for (int y = area.top(); y + 1 <= area.bottom(); y += 2) {
        for (int x = area.left(); x + 1 <= area.right(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p)
                ++mixed;
        }
    }
    return mixed;
}

// The smallest rectangle, with even corners, holding every pixel that is not
// the colour of the top left corner.
QRect drawnArea(const QImage &image)
{
    const QRgb background = image.pixel(0, 0);
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                area |= QRect(x, y, 1, 1);
    if (area.isNull())
        return area;
    area.setLeft(area.left() & ~1);
    area.setTop(area.top() & ~1);
    return area;
}

// Whether the opaque pixels of the picture appear, unchanged, somewhere in
// the image; the rest of the picture lets the background through.
bool showsPicture(const QImage &image, const QImage &picture)
{
    for (int top = 0; top + picture.height() <= image.height(); ++top) {
        for (int left = 0; left + picture.width() <= image.width(); ++left) {
            bool same = true;
            for (int y = 0; y < picture.height() && same; ++y) {
                for (int x = 0; x < picture.width() && same; ++x) {
                    const QRgb p = picture.pixel(x, y);
                    same = qAlpha(p) != 255 || image.pixel(left + x, top + y) == p;
                }
            }
            if (same)
                return true;
        }
    }
    return false;
}

} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void toolbarButtonsShowTheDoubleSizeDrawings();
    void directoryListShowsTheDoubleSizeDrawings();
    void everyPictureHasItsDoubleSizeDrawing();
};

void TestHiDpi::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestHiDpi::toolbarButtonsShowTheDoubleSizeDrawings()
{
    TestServices services;
    CMainFrame frame(services, nullptr, nullptr);
    frame.resize(800, 600);
    frame.show();
    // A shown main window is closed before it goes, as the program does.
    const auto closeFirst = qScopeGuard([&frame] { frame.close(); });
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    auto *toolBar = frame.findChild<QToolBar *>(QStringLiteral("toolbar"));
    QVERIFY(toolBar);

    int buttons = 0;
    for (QAction *action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
        QVERIFY(button);
        const int id = action->data().toInt();
        QImage shot = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shot.size(), 2 * button->size());
        shot.setDevicePixelRatio(1);
        // The double-size drawing as the button shows it: greyed when the
        // command is off.
        QPixmap doubled = ToolbarPictures::picture(id, 2);
        QCOMPARE(doubled.size(), QSize(32, 30));
        if (!action->isEnabled()) {
            QStyleOption option;
            option.initFrom(button);
            doubled = button->style()->generatedIconPixmap(QIcon::Disabled, doubled, &option);
        }
        QImage picture = doubled.toImage().convertToFormat(QImage::Format_ARGB32);
        picture.setDevicePixelRatio(1);
        QVERIFY2(showsPicture(shot, picture), qPrintable(ToolbarPictures::pictureName(id)));
        ++buttons;
    }
    QCOMPARE(buttons, int(ToolbarPictures::commands().size()));
    frame.grab().save(QDir::current().absoluteFilePath(QStringLiteral("hidpi-mainframe.png")));
}

void TestHiDpi::directoryListShowsTheDoubleSizeDrawings()
{
    TestServices services;
    FontSlots fonts{services};
    ItemIcons icons;
    CGopherDir doc{services};
    CGopherDirView view{&doc, DirViewContext{&services, &fonts, &icons, nullptr}};
    const QByteArray types = "0179hIgsT";
    QByteArray menu;
    for (char type : types)
        menu += type + QByteArray("Item\t/x\t127.0.0.1\t70\r\n");
    doc.receive(menu + ".\r\n");
    view.resize(300, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QListView *list = view.list();
    QImage shot = list->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Compared pixel for pixel with the drawing, in device pixels.
    shot.setDevicePixelRatio(1);
    for (int row = 0; row < types.size(); ++row) {
        const QRect rowRect = list->visualRect(list->model()->index(row, 0));
        CBookmark probe;
        probe.setType(types[row]);
        const QPixmap doubled = icons.iconFor(probe, 2);
        QCOMPARE(doubled.size(), QSize(32, 32));
        QImage expected(32, 32, QImage::Format_ARGB32);
        expected.fill(shot.pixel(2 * rowRect.left(), 2 * rowRect.top()));
        QPainter painter(&expected);
        QPixmap unscaled = doubled;
        unscaled.setDevicePixelRatio(1);
        painter.drawPixmap(0, 0, unscaled);
        painter.end();
        // The drawing, pixel for pixel, somewhere down the row's left edge.
        QImage shown;
        for (int y = 2 * rowRect.top(); y + 32 <= 2 * (rowRect.bottom() + 1) && shown != expected; ++y)
            shown = shot.copy(2 * rowRect.left(), y, 32, 32);
        QVERIFY2(shown == expected, types.mid(row, 1).constData());
        QVERIFY2(mixedBlocks(shown, shown.rect()) > 0, types.mid(row, 1).constData());
    }
    list->window()->grab().save(QDir::current().absoluteFilePath(QStringLiteral("hidpi-directory.png")));
}

void TestHiDpi::everyPictureHasItsDoubleSizeDrawing()
{
    ItemIcons icons;
    for (int id : ItemIcons::listIconIds()) {
        const QPixmap single = icons.listIcon(id);
        const QPixmap doubled = icons.listIcon(id, 2);
        QCOMPARE(doubled.size(), 2 * single.size());
        QCOMPARE(doubled.devicePixelRatio(), 2.0);
        // The inline text line's picture is blank on purpose.
        const QImage image = doubled.toImage().convertToFormat(QImage::Format_ARGB32);
        if (drawnArea(image).isNull())
            continue;
        QVERIFY2(mixedBlocks(image, image.rect()) > 0, qPrintable(QString::number(id)));
    }
    for (int id : ToolbarPictures::commands()) {
        const QPixmap doubled = ToolbarPictures::picture(id, 2);
        QCOMPARE(doubled.size(), QSize(32, 30));
        QCOMPARE(doubled.devicePixelRatio(), 2.0);
    }
    for (const char *arrow : {"up", "down", "left", "right", "up-pressed", "down-pressed", "left-pressed", "right-pressed"}) {
        const QString name = QStringLiteral("arrows/") + QLatin1String(arrow);
        QCOMPARE(IconFiles::loadDoubled(name).size(), 2 * IconFiles::load(name).size());
    }
}

int main(int argc, char *argv[])
{
    // Before the application exists, as Qt reads it once.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
