// List icons, window icons, toolbar pictures and the item-type drop-down.
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QTest>
#include <QtEndian>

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

enum class Picture { List, Window, Toolbar };

// The colour of every pixel, row by row; a short digest keeps the table of
// expected pictures readable.
QByteArray pixelDigest(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const quint32 big = qToBigEndian(quint32(image.pixel(x, y)));
            hash.addData(QByteArrayView(reinterpret_cast<const char *>(&big), 4));
        }
    }
    return hash.result().toHex().left(16);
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

Q_DECLARE_METATYPE(Picture)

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
    void picturesLookAsDrawn_data();
    void picturesLookAsDrawn();
};

void TestIcons::everyTableIconIsDrawnOnce()
{
    ItemIcons icons;
    QList<QImage> seen;
    // The traditional twenty and six for the letters real servers add.
    QCOMPARE(ItemIcons::listIconIds().size(), std::size_t(26));
    for (const int id : ItemIcons::listIconIds()) {
        const QPixmap pixmap = icons.listIcon(id);
        QVERIFY2(!pixmap.isNull(), qPrintable(QString::number(id)));
        QCOMPARE(pixmap.size(), QSize(16, 16));
        const QImage image = pixmap.toImage();
        // Only the inline row is meant to be blank.
        QCOMPARE(hasVisiblePixel(image), id != 361);
        // Two ids with one picture would be a slip in the drawing table.
        QVERIFY2(!seen.contains(image), qPrintable(QString::number(id)));
        seen.append(image);
        // Kept, not drawn again.
        QCOMPARE(icons.listIcon(id).cacheKey(), pixmap.cacheKey());
    }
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
    QTest::newRow("bitmap has its own picture") << ':' << false << 407 << ':';
    QTest::newRow("document") << 'd' << false << 402 << 'd';
    QTest::newRow("png") << 'p' << false << 403 << 'p';
    QTest::newRow("rtf") << 'r' << false << 404 << 'r';
    QTest::newRow("calendar") << 'c' << false << 405 << 'c';
    QTest::newRow("xml") << 'x' << false << 406 << 'x';
    QTest::newRow("xml document shares the xml picture") << 'X' << false << 406 << 'X';
    QTest::newRow("gif shares the image picture") << 'g' << false << 158 << 'g';
    QTest::newRow("sound+ shares the sound picture") << '<' << false << 175 << '<';
    QTest::newRow("pdf") << 'P' << false << 401 << 'P';
    QTest::newRow("ask form shows the question mark") << '0' << true << 377 << '0';
    QTest::newRow("plus letter shows unknown, stays a download") << '+' << false << 155 << '+';
    QTest::newRow("e letter shows unknown, stays a download") << 'e' << false << 155 << 'e';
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
    // The toolbar's 25 places less its 5 gaps.
    QCOMPARE(ToolbarPictures::commands().size(), std::size_t(20));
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

void TestIcons::picturesLookAsDrawn_data()
{
    // The digests of the pictures as they were first drawn, pixel by pixel,
    // in code: the image files must not change how anything looks.
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<int>("key");   // resource id, DocumentKind or command id
    QTest::addColumn<QByteArray>("digest");
    QTest::addColumn<QByteArray>("largeDigest");   // windows' 32-pixel size

    QTest::newRow("list unknown") << Picture::List << 155 << QByteArray("bcdf1ec3b54f7b12") << QByteArray();
    QTest::newRow("list text") << Picture::List << 146 << QByteArray("b42765e1fd3a107b") << QByteArray();
    QTest::newRow("list directory") << Picture::List << 143 << QByteArray("9c686b8c0e0edd5f") << QByteArray();
    QTest::newRow("list phone-book") << Picture::List << 188 << QByteArray("e8fba806714b8b03") << QByteArray();
    QTest::newRow("list server-error") << Picture::List << 182 << QByteArray("ec751429f99d991e") << QByteArray();
    QTest::newRow("list binhex") << Picture::List << 151 << QByteArray("265de7de72e73347") << QByteArray();
    QTest::newRow("list archive") << Picture::List << 185 << QByteArray("ebfa7af3b083ef97") << QByteArray();
    QTest::newRow("list uuencoded") << Picture::List << 153 << QByteArray("81690263f9d53452") << QByteArray();
    QTest::newRow("list index-search") << Picture::List << 171 << QByteArray("2844313571f26589") << QByteArray();
    QTest::newRow("list telnet") << Picture::List << 161 << QByteArray("ebb82302accc16ca") << QByteArray();
    QTest::newRow("list binary") << Picture::List << 149 << QByteArray("87931326e5776319") << QByteArray();
    QTest::newRow("list movie") << Picture::List << 173 << QByteArray("40c098a9a14c7cb7") << QByteArray();
    QTest::newRow("list ask") << Picture::List << 377 << QByteArray("2e07237c650aa73b") << QByteArray();
    QTest::newRow("list image") << Picture::List << 158 << QByteArray("64a3260b7bced431") << QByteArray();
    QTest::newRow("list mime") << Picture::List << 363 << QByteArray("391069459507e29c") << QByteArray();
    QTest::newRow("list pdf") << Picture::List << 401 << QByteArray("6c3521c4285a365d") << QByteArray();
    QTest::newRow("list tn3270") << Picture::List << 371 << QByteArray("7fab27963271c337") << QByteArray();
    QTest::newRow("list html") << Picture::List << 362 << QByteArray("81261bb207073efb") << QByteArray();
    QTest::newRow("list inline") << Picture::List << 361 << QByteArray("5f70bf18a0860070") << QByteArray();
    QTest::newRow("list sound") << Picture::List << 175 << QByteArray("028df0310415ba87") << QByteArray();
    QTest::newRow("list document") << Picture::List << 402 << QByteArray("7fc17706d9a1e219") << QByteArray();
    QTest::newRow("list png") << Picture::List << 403 << QByteArray("ea0f4ff31d433b38") << QByteArray();
    QTest::newRow("list rtf") << Picture::List << 404 << QByteArray("3e82dee8280cc76a") << QByteArray();
    QTest::newRow("list calendar") << Picture::List << 405 << QByteArray("7502f3de020939e2") << QByteArray();
    QTest::newRow("list xml") << Picture::List << 406 << QByteArray("31acc07c1308bb44") << QByteArray();
    QTest::newRow("list bitmap") << Picture::List << 407 << QByteArray("139eebe53dd993a1") << QByteArray();
    QTest::newRow("window directory") << Picture::Window << int(DocumentKind::Directory) << QByteArray("9c686b8c0e0edd5f")
        << QByteArray("bc723ca87740b9f0");
    QTest::newRow("window text") << Picture::Window << int(DocumentKind::Text) << QByteArray("b42765e1fd3a107b")
        << QByteArray("e93ec0c4ac7f0908");
    QTest::newRow("window transfer") << Picture::Window << int(DocumentKind::Transfer) << QByteArray("236c31143a442a9e")
        << QByteArray("85236a0de7d1e211");
    QTest::newRow("window index-search") << Picture::Window << int(DocumentKind::IndexSearch) << QByteArray("2844313571f26589")
        << QByteArray("aec50ad58472dce6");
    QTest::newRow("window phone-book") << Picture::Window << int(DocumentKind::PhoneBook) << QByteArray("e8fba806714b8b03")
        << QByteArray("d0dd26ddccd2ac87");
    QTest::newRow("window telnet") << Picture::Window << int(DocumentKind::Telnet) << QByteArray("ebb82302accc16ca")
        << QByteArray("f607f5b574c920c3");
    QTest::newRow("window attribute-info") << Picture::Window << int(DocumentKind::AttributeInfo) << QByteArray("f514c2b280e915d0")
        << QByteArray("b49bdfc10555dd33");
    QTest::newRow("window ask-form") << Picture::Window << int(DocumentKind::AskForm) << QByteArray("93dee6517876520a")
        << QByteArray("23c05b472e3696b6");
    QTest::newRow("toolbar fetch-bookmark") << Picture::Toolbar << int(Cmd::FetchBookmark) << QByteArray("5934158dd7c46628") << QByteArray();
    QTest::newRow("toolbar add-bookmark") << Picture::Toolbar << int(Cmd::AddBookmark) << QByteArray("ed28f9ff04c617bd") << QByteArray();
    QTest::newRow("toolbar add-directory-bookmark") << Picture::Toolbar << int(Cmd::AddDirectoryBookmark) << QByteArray("1783c39133b2ce47") << QByteArray();
    QTest::newRow("toolbar edit-bookmarks") << Picture::Toolbar << int(Cmd::EditBookmarks) << QByteArray("5405d71ec8723a05") << QByteArray();
    QTest::newRow("toolbar home") << Picture::Toolbar << int(Cmd::HomeGopher) << QByteArray("ee4ca712231cf257") << QByteArray();
    QTest::newRow("toolbar bookmark-root") << Picture::Toolbar << int(Cmd::GetBookmarkRoot) << QByteArray("b2e9b37dbb4ab0b8") << QByteArray();
    QTest::newRow("toolbar back-track") << Picture::Toolbar << int(Cmd::BackTrack) << QByteArray("a2908e8e4e63a579") << QByteArray();
    QTest::newRow("toolbar info") << Picture::Toolbar << int(Cmd::InfoOnItem) << QByteArray("67f53a6d74fb0f5a") << QByteArray();
    QTest::newRow("toolbar fetch-item") << Picture::Toolbar << int(Cmd::FetchItem) << QByteArray("1454edea098a69b7") << QByteArray();
    QTest::newRow("toolbar cancel") << Picture::Toolbar << int(Cmd::Cancel) << QByteArray("2dae3a8870559a3c") << QByteArray();
    QTest::newRow("toolbar cancel-all") << Picture::Toolbar << int(Cmd::CancelAll) << QByteArray("1cc314beaebbec74") << QByteArray();
    QTest::newRow("toolbar find") << Picture::Toolbar << int(Cmd::Find) << QByteArray("cb0fb52507c2987c") << QByteArray();
    QTest::newRow("toolbar find-again") << Picture::Toolbar << int(Cmd::FindAgain) << QByteArray("8c8c097f8d315ece") << QByteArray();
    QTest::newRow("toolbar save") << Picture::Toolbar << int(Cmd::FileSave) << QByteArray("52c62b05091cdf45") << QByteArray();
    QTest::newRow("toolbar copy") << Picture::Toolbar << int(Cmd::EditCopy) << QByteArray("240f8ebd5338e8be") << QByteArray();
    QTest::newRow("toolbar print") << Picture::Toolbar << int(Cmd::FilePrint) << QByteArray("224c630a9278f2cb") << QByteArray();
    QTest::newRow("toolbar about") << Picture::Toolbar << int(Cmd::AppAbout) << QByteArray("3b40ba93a60c4024") << QByteArray();
    QTest::newRow("toolbar context-help") << Picture::Toolbar << int(Cmd::ContextHelp) << QByteArray("3e5489f038abb211") << QByteArray();
}

void TestIcons::picturesLookAsDrawn()
{
    QFETCH(Picture, picture);
    QFETCH(int, key);
    QFETCH(QByteArray, digest);
    QFETCH(QByteArray, largeDigest);

    ItemIcons icons;
    switch (picture) {
    case Picture::List:
        QCOMPARE(pixelDigest(icons.listIcon(key)), digest);
        break;
    case Picture::Window: {
        const QIcon icon = icons.documentIcon(DocumentKind(key));
        QCOMPARE(pixelDigest(icon.pixmap(16, 16)), digest);
        QCOMPARE(pixelDigest(icon.pixmap(32, 32)), largeDigest);
        break;
    }
    case Picture::Toolbar:
        QCOMPARE(pixelDigest(ToolbarPictures::picture(key)), digest);
        break;
    }
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
