// Making and showing a main window reads no picture by guessing its format,
// which would load every image plugin before the first window is drawn: the
// style's standard icons wait until they are drawn, and are then the base
// style's own; the program's pictures are read by their format's name.
#include "toolkit/deferredstyleicons.h"
#include "toolkit/iconfiles.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

namespace {

bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

class TestStyleIcons : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aMainWindowIsMadeAndShownWithoutImagePlugins();
    void drawnIconsAreTheBaseStyles_data();
    void drawnIconsAreTheBaseStyles();
};

void TestStyleIcons::initTestCase()
{
    QApplication::setStyle(new DeferredStyleIcons(QApplication::style()->name()));
    // As the program has one: a child window without an icon of its own
    // shows the application's, not the style's.
    QPixmap own(32, 32);
    own.fill(Qt::darkGreen);
    QApplication::setWindowIcon(QIcon(own));
}

void TestStyleIcons::aMainWindowIsMadeAndShownWithoutImagePlugins()
{
    QVERIFY(!imagePluginLoaded());
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Open"));
    // The program's own pictures are read by their format's name.
    window.addToolBar(QStringLiteral("Tools"))->addAction(IconFiles::icon(QStringLiteral("toolbar/home")),
                                                         QStringLiteral("Home"));
    auto *area = new QMdiArea;
    window.setCentralWidget(area);
    auto *child = area->addSubWindow(new QLineEdit);
    child->show();
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(640, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    QVERIFY(!imagePluginLoaded());
    // The child's system menu shows the icons: from then on they are read.
    QVERIFY(!child->systemMenu()->actions().constFirst()->icon().isNull());
}

void TestStyleIcons::drawnIconsAreTheBaseStyles_data()
{
    QTest::addColumn<QStyle::StandardPixmap>("icon");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("menu bar overflow") << QStyle::SP_ToolBarHorizontalExtensionButton << Qt::LeftToRight;
    QTest::newRow("menu bar overflow, right to left") << QStyle::SP_ToolBarHorizontalExtensionButton
                                                      << Qt::RightToLeft;
    QTest::newRow("minimize") << QStyle::SP_TitleBarMinButton << Qt::LeftToRight;
    QTest::newRow("close") << QStyle::SP_TitleBarCloseButton << Qt::LeftToRight;
    QTest::newRow("warning") << QStyle::SP_MessageBoxWarning << Qt::LeftToRight;
    QTest::newRow("back arrow, right to left") << QStyle::SP_ArrowBack << Qt::RightToLeft;
}

void TestStyleIcons::drawnIconsAreTheBaseStyles()
{
    QFETCH(QStyle::StandardPixmap, icon);
    QFETCH(Qt::LayoutDirection, direction);
    auto *style = qobject_cast<DeferredStyleIcons *>(QApplication::style());
    QVERIFY(style);
    QStyleOption option;
    option.direction = direction;
    const QIcon deferred = style->standardIcon(icon, &option);
    const QIcon base = style->baseStyle()->standardIcon(icon, &option);
    QVERIFY(!base.isNull());
    QVERIFY(!deferred.isNull());
    QCOMPARE(deferred.availableSizes(), base.availableSizes());
    for (int size : {16, 32}) {
        QCOMPARE(deferred.actualSize(QSize(size, size)), base.actualSize(QSize(size, size)));
        QCOMPARE(deferred.pixmap(size).toImage(), base.pixmap(size).toImage());
        QCOMPARE(deferred.pixmap(size, QIcon::Disabled).toImage(), base.pixmap(size, QIcon::Disabled).toImage());
    }
}

QTEST_MAIN(TestStyleIcons)
#include "tst_styleicons.moc"
