// List icons, window icons, toolbar pictures and the item-type drop-down.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QTest>

#include "core/bookmark.h"
#include "core/commandids.h"
#include "core/itemtypes.h"
#include "toolkit/itemicons.h"
#include "toolkit/itemtypecombo.h"
#include "toolkit/toolbarpictures.h"

namespace {

CBookmark itemOfType(char letter, bool ask = false)
{
    CBookmark item('1', "title", "", "localhost", 70);
    item.setType(letter);
    item.setAsk(ask);
    return item;
}

bool hasVisiblePixel(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

} // namespace

class TestIcons : public QObject {
    Q_OBJECT
private slots:
    void everyTableIconIsDrawnOnce();
    void lettersFindTheirPicture_data();
    void lettersFindTheirPicture();
    void documentIconsHaveBothSizes();
    void toolbarPictures();
    void comboOffersTheNineteenTypes();
    void comboSelection_data();
    void comboSelection();
    void writeSheet();
};

void TestIcons::everyTableIconIsDrawnOnce()
{
    ItemIcons icons;
    QList<QImage> seen;
    for (const IconRow &row : iconTable()) {
        const QPixmap pixmap = icons.listIcon(row.resourceId);
        QVERIFY2(!pixmap.isNull(), qPrintable(QString::number(row.resourceId)));
        QCOMPARE(pixmap.size(), QSize(16, 16));
        const QImage image = pixmap.toImage();
        // Only the inline row is meant to be blank.
        QCOMPARE(hasVisiblePixel(image), row.resourceId != 361);
        // Two ids with one picture would be a slip in the drawing table.
        QVERIFY2(!seen.contains(image), qPrintable(QString::number(row.resourceId)));
        seen.append(image);
        // Kept, not drawn again.
        QCOMPARE(icons.listIcon(row.resourceId).cacheKey(), pixmap.cacheKey());
    }
    QCOMPARE(ItemIcons::listIconIds().size(), iconTable().size());
    QVERIFY(icons.listIcon(0).isNull());
    QVERIFY(icons.listIcon(146 + 1).isNull());
}

void TestIcons::lettersFindTheirPicture_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<int>("resourceId");
    QTest::addColumn<char>("letterAfter");

    QTest::newRow("text") << '0' << false << 146 << '0';
    QTest::newRow("image+ shares the image picture") << ':' << false << 158 << ':';
    QTest::newRow("gif shares the image picture") << 'g' << false << 158 << 'g';
    QTest::newRow("sound+ shares the sound picture") << '<' << false << 175 << '<';
    QTest::newRow("pdf") << 'P' << false << 401 << 'P';
    QTest::newRow("ask form shows the question mark") << '0' << true << 377 << '0';
    QTest::newRow("plus letter is retyped unknown") << '+' << false << 155 << '!';
    QTest::newRow("e letter is retyped unknown") << 'e' << false << 155 << '!';
    QTest::newRow("attribute fetch letter is retyped unknown") << '$' << false << 155 << '!';
    QTest::newRow("nul letter is retyped unknown") << '\0' << false << 155 << '!';
}

void TestIcons::lettersFindTheirPicture()
{
    QFETCH(char, letter);
    QFETCH(bool, ask);
    QFETCH(int, resourceId);
    QFETCH(char, letterAfter);

    ItemIcons icons;
    CBookmark item = itemOfType(letter, ask);
    const QPixmap pixmap = icons.iconFor(item);
    QCOMPARE(pixmap.cacheKey(), icons.listIcon(resourceId).cacheKey());
    QCOMPARE(item.type(), letterAfter);
}

void TestIcons::documentIconsHaveBothSizes()
{
    ItemIcons icons;
    QList<QImage> seen;
    for (DocumentKind kind : ItemIcons::documentKinds()) {
        const QIcon icon = icons.documentIcon(kind);
        QVERIFY(!icon.isNull());
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        const QImage large = icon.pixmap(32, 32).toImage();
        QCOMPARE(large.size(), QSize(32, 32));
        QVERIFY(!seen.contains(large));
        seen.append(large);
    }
}

void TestIcons::toolbarPictures()
{
    // The toolbar's 23 places less its 5 gaps.
    QCOMPARE(ToolbarPictures::commands().size(), std::size_t(18));
    QList<QImage> seen;
    for (int id : ToolbarPictures::commands()) {
        const QPixmap pixmap = ToolbarPictures::picture(id);
        QVERIFY2(!pixmap.isNull(), qPrintable(QString::number(id)));
        QCOMPARE(pixmap.size(), QSize(16, 15));
        const QImage image = pixmap.toImage();
        QVERIFY(hasVisiblePixel(image));
        QVERIFY2(!seen.contains(image), qPrintable(QString::number(id)));
        seen.append(image);
        QVERIFY(!ToolbarPictures::toolbarIcon(id).isNull());
    }
    QVERIFY(ToolbarPictures::toolbarIcon(Cmd::NewGopherItem).isNull());
}

void TestIcons::comboOffersTheNineteenTypes()
{
    QComboBox combo;
    combo.addItem(QStringLiteral("left over from the form"));
    ItemIcons icons;
    auto *types = new CItemTypeCombo(&combo, &icons);
    QCOMPARE(types->comboBox(), &combo);

    const auto rows = itemTypeChoiceRows();
    QCOMPARE(combo.count(), int(rows.size()));
    QCOMPARE(combo.count(), 19);
    for (int i = 0; i < combo.count(); ++i) {
        QCOMPARE(combo.itemText(i), QString::fromLatin1(rows[i].shownName));
        QVERIFY(!combo.itemIcon(i).isNull());
    }
    QCOMPARE(combo.itemText(0), QStringLiteral("Text file"));
    QCOMPARE(combo.itemText(18), QStringLiteral("PDF file"));
    // 'g' is offered with the picture every image shares.
    const QImage gif = combo.itemIcon(12).pixmap(16, 16).toImage();
    QCOMPARE(gif, icons.listIcon(158).toImage());
}

void TestIcons::comboSelection_data()
{
    QTest::addColumn<QByteArray>("script");   // letters to select; '#' then a digit run picks a row as the user
    QTest::addColumn<int>("row");
    QTest::addColumn<char>("letter");

    QTest::newRow("starts on directory") << QByteArray() << 1 << '1';
    QTest::newRow("known letter") << QByteArray("h") << 16 << 'h';
    QTest::newRow("gif has its own row") << QByteArray("g") << 12 << 'g';
    QTest::newRow("pdf is the last row") << QByteArray("P") << 18 << 'P';
    QTest::newRow("unknown letter keeps the row") << QByteArray("0x") << 0 << '0';
    QTest::newRow("inline is not offered") << QByteArray("i") << 1 << '1';
    QTest::newRow("no row reads the last letter set") << QByteArray("x#-1") << -1 << 'x';
    QTest::newRow("no row before any letter reads directory") << QByteArray("#-1") << -1 << '1';
    QTest::newRow("no row and an unknown letter stays without row") << QByteArray("#-1i") << -1 << 'i';
    QTest::newRow("no row and a known letter selects it") << QByteArray("#-1s") << 11 << 's';
    QTest::newRow("the user's pick is read back") << QByteArray("P#5") << 5 << '5';
}

void TestIcons::comboSelection()
{
    QFETCH(QByteArray, script);
    QFETCH(int, row);
    QFETCH(char, letter);

    QComboBox combo;
    auto *types = new CItemTypeCombo(&combo);
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] != '#') {
            types->selectLetter(script[i]);
            continue;
        }
        qsizetype end = i + 1;
        if (end < script.size() && script[end] == '-')
            ++end;
        while (end < script.size() && std::isdigit(static_cast<unsigned char>(script[end])))
            ++end;
        combo.setCurrentIndex(script.mid(i + 1, end - i - 1).toInt());
        i = end - 1;
    }
    QCOMPARE(combo.currentIndex(), row);
    QCOMPARE(types->letter(), letter);
}

// Not a check: draws every picture, small and four times enlarged, into one
// sheet beside the test so a person can look them over.
void TestIcons::writeSheet()
{
    ItemIcons icons;
    QList<QPixmap> rows[3];
    for (int id : ItemIcons::listIconIds())
        rows[0].append(icons.listIcon(id));
    for (DocumentKind kind : ItemIcons::documentKinds())
        rows[1].append(icons.documentIcon(kind).pixmap(32, 32));
    for (int id : ToolbarPictures::commands())
        rows[2].append(ToolbarPictures::picture(id));

    const int cell = 36;
    const int columns = 20;
    QImage sheet(columns * cell * 2, 3 * cell * 5, QImage::Format_ARGB32);
    sheet.fill(QColor(0xf4, 0xf4, 0xf4));
    QPainter painter(&sheet);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QPixmap &pixmap = rows[r][c];
            const int x = c * cell * 2;
            const int y = r * cell * 5;
            painter.drawPixmap(x + 4, y + 4, pixmap);
            painter.drawPixmap(QRect(x + 4, y + 4 + cell + 4, 64, 64 * pixmap.height() / pixmap.width()),
                               pixmap);
        }
    }
    painter.end();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("icon-sheet.png"));
    QVERIFY(sheet.save(path));
    qInfo("icon sheet: %s", qPrintable(path));
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
