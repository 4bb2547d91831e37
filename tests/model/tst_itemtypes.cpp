#include <QTest>

#include "core/bookmark.h"
#include "core/itemtypes.h"

namespace {
CBookmark itemOfType(char type, bool ask = false)
{
    CBookmark item(type, "T", "/t", "h", 70);
    item.setAsk(ask);
    return item;
}
} // namespace

class TestItemTypes : public QObject {
    Q_OBJECT
private slots:
    void menuLetters();
    void typeNames_data();
    void typeNames();
    void windowKinds_data();
    void windowKinds();
    void listIcons_data();
    void listIcons();
    void iconTableIsSortedAndComplete();
    void choiceRows();
    void choiceSelection();
};

void TestItemTypes::menuLetters()
{
    QCOMPARE(QByteArray(ItemTypes::MenuLetters), QByteArray("0123456789TIsgi:;<hMP$?!"));
    for (const char c : QByteArray(ItemTypes::MenuLetters))
        QVERIFY2(ItemTypes::isMenuLetter(c), QByteArray(1, c).constData());
    for (const char c : QByteArray("tmSGH+e \t"))
        QVERIFY(!ItemTypes::isMenuLetter(c));
    QVERIFY(!ItemTypes::isMenuLetter('\0'));
}

void TestItemTypes::typeNames_data()
{
    QTest::addColumn<char>("type");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<QByteArray>("name");

    const struct { char type; const char *name; } rows[] = {
        {'0', "Text"}, {'1', "Directory"}, {'2', "Phone book"}, {'3', "Server error"},
        {'4', "Max Binhex"}, {'5', "DOS archive"}, {'6', "Unix uuencoded"}, {'7', "Index search"},
        {'8', "Terminal session"}, {'9', "Binary"}, {'T', "3270 terminal session"}, {'I', "Image"},
        {':', "Image+"}, {'g', "GIF image"}, {'s', "Sound"}, {'<', "Sound+"}, {';', "Movies+"},
        {'h', "HTML"}, {'M', "MIME"}, {'P', "Unknown"}, {'i', "Inline"}, {'!', "Unknown"},
        {'?', "Unknown"}, {'$', "Getting extended info ..."}, {'x', "Unknown"}, {'+', "Unknown"},
    };
    for (const auto &row : rows)
        QTest::addRow("letter %c", row.type) << row.type << false << QByteArray(row.name);
    QTest::newRow("ask flag on a text item") << '0' << true << QByteArray("Ask form");
    QTest::newRow("ask flag on an unknown letter") << 'x' << true << QByteArray("Ask form");
}

void TestItemTypes::typeNames()
{
    QFETCH(char, type);
    QFETCH(bool, ask);
    QTEST(ItemTypes::typeName(itemOfType(type, ask)), "name");
}

void TestItemTypes::windowKinds_data()
{
    QTest::addColumn<QByteArray>("letters");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<int>("templateId");

    QTest::newRow("text") << QByteArray("0") << false << 5;
    QTest::newRow("directory") << QByteArray("1") << false << 4;
    QTest::newRow("phone book") << QByteArray("2") << false << 8;
    QTest::newRow("index search") << QByteArray("7") << false << 7;
    QTest::newRow("telnet and 3270") << QByteArray("8T") << false << 9;
    QTest::newRow("file transfers") << QByteArray("4569:;<IMPghs") << false << 6;
    QTest::newRow("server error") << QByteArray("3") << false << 11;
    QTest::newRow("nothing opens") << QByteArray("i!?+xt") << false << 10;
    QTest::newRow("attribute fetch") << QByteArray("$") << false << 362;
    QTest::newRow("ask flag wins over every letter") << QByteArray("0137$ix") << true << 363;
}

void TestItemTypes::windowKinds()
{
    QFETCH(QByteArray, letters);
    QFETCH(bool, ask);
    QFETCH(int, templateId);
    for (const char c : letters) {
        QCOMPARE(templateIdFor(c, ask), templateId);
        QCOMPARE(templateIdFor(itemOfType(c, ask)), templateId);
    }
}

void TestItemTypes::listIcons_data()
{
    QTest::addColumn<char>("type");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<int>("resource");
    QTest::addColumn<char>("typeAfter");

    QTest::newRow("text") << '0' << false << 146 << '0';
    QTest::newRow("directory") << '1' << false << 143 << '1';
    QTest::newRow("3270") << 'T' << false << 371 << 'T';
    QTest::newRow("image+ shares the image icon") << ':' << false << 158 << ':';
    QTest::newRow("GIF shares the image icon") << 'g' << false << 158 << 'g';
    QTest::newRow("sound+ shares the sound icon") << '<' << false << 175 << '<';
    QTest::newRow("ask form shows the question icon") << '1' << true << 377 << '1';
    QTest::newRow("plus is retyped") << '+' << false << 155 << '!';
    QTest::newRow("e is retyped") << 'e' << false << 155 << '!';
    QTest::newRow("internal dollar is retyped") << '$' << false << 155 << '!';
    QTest::newRow("unknown with ask flag keeps its letter") << 'e' << true << 377 << 'e';
}

void TestItemTypes::listIcons()
{
    QFETCH(char, type);
    QFETCH(bool, ask);
    QFETCH(char, typeAfter);
    CBookmark item = itemOfType(type, ask);
    QTEST(listIconResource(item), "resource");
    QCOMPARE(item.type(), typeAfter);
    // Retyped for good: the second lookup and the window choice agree.
    QTEST(listIconResource(item), "resource");
    if (typeAfter == '!')
        QCOMPARE(templateIdFor(item), int(TemplateId::NoWindow));
}

void TestItemTypes::iconTableIsSortedAndComplete()
{
    const auto table = iconTable();
    QCOMPARE(table.size(), std::size_t(20));
    for (std::size_t i = 1; i < table.size(); ++i)
        QVERIFY(static_cast<unsigned char>(table[i - 1].letter) < static_cast<unsigned char>(table[i].letter));
    for (const IconRow &row : table) {
        const IconRow *found = findIconRow(row.letter);
        QVERIFY(found);
        QCOMPARE(found->resourceId, row.resourceId);
    }
    for (const char c : QByteArray(":g<$+ex"))
        QVERIFY(!findIconRow(c));
}

void TestItemTypes::choiceRows()
{
    const auto rows = itemTypeChoiceRows();
    QCOMPARE(rows.size(), std::size_t(19));
    QByteArray letters;
    for (const auto &row : rows)
        letters += row.letter;
    QCOMPARE(letters, QByteArray("01I245678T9sg:;<hMP"));
    QCOMPARE(QByteArray(rows[4].shownName), QByteArray("Mac Binhex'd file"));
    QCOMPARE(QByteArray(rows[18].shownName), QByteArray("PDF file"));
}

void TestItemTypes::choiceSelection()
{
    ItemTypeChoice choice;
    QCOMPARE(choice.selectedRow(), 1);
    QCOMPARE(choice.letter(), '1');

    choice.selectLetter('P');
    QCOMPARE(choice.selectedRow(), 18);
    QCOMPARE(choice.letter(), 'P');

    // No row has these: the selection stays on PDF.
    choice.selectLetter('x');
    QCOMPARE(choice.selectedRow(), 18);
    QCOMPARE(choice.letter(), 'P');
    choice.selectLetter('i');
    QCOMPARE(choice.selectedRow(), 18);

    choice.selectLetter(':');
    QCOMPARE(choice.selectedRow(), 13);
    choice.setSelectedRow(-1);
    QCOMPARE(choice.selectedRow(), -1);
    QCOMPARE(choice.letter(), ':');

    choice.setSelectedRow(19);
    QCOMPARE(choice.selectedRow(), -1);
    choice.setSelectedRow(2);
    QCOMPARE(choice.letter(), 'I');
}

QTEST_APPLESS_MAIN(TestItemTypes)
#include "tst_itemtypes.moc"
