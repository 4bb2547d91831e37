#include <QTest>
#include <cstring>

#include "core/bookmark.h"
#include "core/itemtypes.h"
#include "core/weblink.h"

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
    void menuLineLetters_data();
    void menuLineLetters();
    void typeNames_data();
    void typeNames();
    void windowKinds_data();
    void windowKinds();
    void downloads_data();
    void downloads();
    void listIcons_data();
    void listIcons();
    void tableIsSortedAndComplete();
    void webLinks_data();
    void webLinks();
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

void TestItemTypes::menuLineLetters_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<char>("type");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<int>("templateId");

    QTest::newRow("traditional letter") << QByteArray("9Tools\t/t.bin\th\t70") << '9' << QByteArray("Tools") << 6;
    QTest::newRow("document") << QByteArray("dReport\t/r.pdf\th\t70") << 'd' << QByteArray("Report") << 6;
    QTest::newRow("PNG") << QByteArray("pChart\t/c.png\th\t70") << 'p' << QByteArray("Chart") << 12;
    QTest::newRow("calendar") << QByteArray("cDates\t/d.ics\th\t70") << 'c' << QByteArray("Dates") << 6;
    QTest::newRow("unknown letter is a download, cut from the title")
        << QByteArray("eWhatever\t/w\th\t70") << 'e' << QByteArray("Whatever") << 6;
    QTest::newRow("upper-case unknown letter") << QByteArray("QQuery\t/q\th\t70") << 'Q' << QByteArray("Query") << 6;
    QTest::newRow("punctuation letter") << QByteArray("+Mirror\t/m\th\t70") << '+' << QByteArray("Mirror") << 6;
    QTest::newRow("information line opens nothing") << QByteArray("iHello\t\th\t70") << 'i' << QByteArray("Hello") << 10;
    QTest::newRow("control byte is no letter") << QByteArray("\x01Odd\t/o\th\t70") << '!' << QByteArray("\x01Odd") << 10;
    QTest::newRow("blank is no letter") << QByteArray(" Odd\t/o\th\t70") << '!' << QByteArray(" Odd") << 10;
    QTest::newRow("high byte is no letter") << QByteArray("\xe9t\xe9\t/o\th\t70") << '!' << QByteArray("\xe9t\xe9") << 10;
    QTest::newRow("text without a TAB is no menu line") << QByteArray("no tabs at all") << '3' << QByteArray("no tabs at all") << 11;
    QTest::newRow("DEL is no letter") << QByteArray("\x7fOdd\t/o\th\t70") << '!' << QByteArray("\x7fOdd") << 10;
}

void TestItemTypes::menuLineLetters()
{
    QFETCH(QByteArray, line);
    QFETCH(char, type);
    const CBookmark item = CBookmark::fromMenuLine(line);
    QCOMPARE(item.type(), type);
    QTEST(item.title(), "title");
    QTEST(CBookmark::menuLineTitle(line).toByteArray(), "title");
    QTEST(templateIdFor(item), "templateId");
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
        {'h', "HTML"}, {'M', "MIME"}, {'P', "PDF document"}, {'i', "Inline"}, {'!', "Unknown"},
        {'?', "Unknown"}, {'$', "Getting extended info ..."}, {'d', "Document"}, {'p', "PNG image"},
        {'X', "XML document"}, {'r', "RTF document"}, {'c', "Calendar"}, {'x', "XML"}, {'+', "Unknown"},
        {'e', "Unknown"}, {'\x01', "Unknown"},
    };
    for (const auto &row : rows)
        QTest::addRow("letter %c", row.type) << row.type << false << QByteArray(row.name);
    QTest::newRow("ask flag on a text item") << '0' << true << QByteArray("Ask form");
    QTest::newRow("ask flag on an unknown letter") << 'e' << true << QByteArray("Ask form");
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
    QTest::newRow("file transfers") << QByteArray("4569;<MPhs") << false << 6;
    QTest::newRow("letters real servers send") << QByteArray("dPs;XrcxM<") << false << 6;
    QTest::newRow("pictures") << QByteArray(":Igp") << false << 12;
    QTest::newRow("unknown letters are downloads too") << QByteArray("+teQ~") << false << 6;
    QTest::newRow("server error") << QByteArray("3") << false << 11;
    QTest::newRow("nothing opens") << QByteArray("i!?") << false << 10;
    QTest::newRow("bytes that are no letter open nothing") << QByteArray("\x01 \x7f\x80\xff", 5) << false << 10;
    QTest::newRow("attribute fetch") << QByteArray("$") << false << 362;
    QTest::newRow("ask flag wins over every letter") << QByteArray("0137$ixd") << true << 363;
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

void TestItemTypes::downloads_data()
{
    QTest::addColumn<char>("type");
    QTest::addColumn<QByteArray>("extension");
    QTest::addColumn<QByteArray>("mimeType");

    const struct { char type; const char *extension; const char *mime; } rows[] = {
        {'d', "pdf", "application/pdf"}, {'p', "png", "image/png"},       {'P', "pdf", "application/pdf"},
        {'s', "wav", "audio/x-wav"},     {';', "mpg", "video/mpeg"},      {'X', "xml", "application/xml"},
        {'r', "rtf", "application/rtf"}, {'c', "ics", "text/calendar"},   {'x', "xml", "application/xml"},
        {'M', "eml", "message/rfc822"},  {':', "bmp", "image/bmp"},       {'<', "wav", "audio/x-wav"},
        {'h', "htm", "text/html"},       {'I', "gif", "image/gif"},       {'5', "zip", "application/zip"},
        {'9', "bin", "application/octet-stream"}, {'e', "bin", "application/octet-stream"},
        {'1', "", "application/gopher-menu"},     {'i', "", ""},
    };
    for (const auto &row : rows)
        QTest::addRow("letter %c", row.type) << row.type << QByteArray(row.extension) << QByteArray(row.mime);
}

void TestItemTypes::downloads()
{
    QFETCH(char, type);
    QTEST(ItemTypes::extension(type), "extension");
    QTEST(ItemTypes::mimeType(type), "mimeType");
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
    QTest::newRow("bitmap has its own icon") << ':' << false << 407 << ':';
    QTest::newRow("GIF shares the image icon") << 'g' << false << 158 << 'g';
    QTest::newRow("sound+ shares the sound icon") << '<' << false << 175 << '<';
    QTest::newRow("XML document shares the XML icon") << 'X' << false << 406 << 'X';
    QTest::newRow("document") << 'd' << false << 402 << 'd';
    QTest::newRow("ask form shows the question icon") << '1' << true << 377 << '1';
    QTest::newRow("unknown letter keeps its letter") << 'e' << false << 155 << 'e';
    QTest::newRow("plus keeps its letter") << '+' << false << 155 << '+';
    QTest::newRow("internal dollar is retyped") << '$' << false << 155 << '!';
    QTest::newRow("control byte is retyped") << '\x01' << false << 155 << '!';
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

void TestItemTypes::tableIsSortedAndComplete()
{
    const auto table = ItemTypes::table();
    QByteArray letters;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ItemTypeRow &row = table[i];
        letters += row.letter;
        if (i > 0)
            QVERIFY(static_cast<unsigned char>(table[i - 1].letter) < static_cast<unsigned char>(row.letter));
        QCOMPARE(ItemTypes::find(row.letter), &row);
        // Every download can be saved and given to a viewer.
        if (row.templateId == TemplateId::Transfer) {
            QVERIFY2(*row.extension && std::strchr(row.mimeType, '/'), qPrintable(QChar(row.letter)));
        }
        if (row.iconResource)
            QVERIFY(iconPicture(row.iconResource));
    }
    for (const char c : QByteArray(ItemTypes::MenuLetters))
        QVERIFY2(letters.contains(c), qPrintable(QChar(c)));
    for (const char c : QByteArray("+eQ"))
        QVERIFY(!ItemTypes::find(c));

    const auto ids = listIconIds();
    for (std::size_t i = 0; i < ids.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            QVERIFY(ids[i] != ids[j]);
    QVERIFY(!iconPicture(0));
    QVERIFY(!iconPicture(146 + 1));
}

void TestItemTypes::webLinks_data()
{
    QTest::addColumn<char>("type");
    QTest::addColumn<QByteArray>("selector");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("handedOn");   // Desktop: the argument; Gopher: the URL; Refused: part of the message

    QTest::newRow("web link") << 'h' << QByteArray("URL:http://example.org/a?b=1") << int(WebLink::Desktop)
                              << "http://example.org/a?b=1";
    QTest::newRow("https, scheme in capitals") << 'h' << QByteArray("URL:HTTPS://Example.ORG/") << int(WebLink::Desktop)
                                               << "https://example.org/";
    QTest::newRow("ftp") << 'h' << QByteArray("URL:ftp://ftp.example.org/pub/") << int(WebLink::Desktop)
                         << "ftp://ftp.example.org/pub/";
    QTest::newRow("mail") << 'h' << QByteArray("URL:mailto:someone@example.org") << int(WebLink::Desktop)
                          << "mailto:someone@example.org";
    QTest::newRow("request suffix is not part of the URL") << 'h' << QByteArray("URL:http://example.org/\t+")
                                                           << int(WebLink::Desktop) << "http://example.org/";
    QTest::newRow("shell characters stay one argument")
        << 'h' << QByteArray("URL:http://example.org/a;b$(id)&c|d'e") << int(WebLink::Desktop)
        << "http://example.org/a;b$(id)&c%7Cd'e";
    QTest::newRow("blanks, quotes and backticks are encoded")
        << 'h' << QByteArray("URL:http://example.org/a b\"`x`") << int(WebLink::Desktop)
        << "http://example.org/a%20b%22%60x%60";
    QTest::newRow("bytes beyond ASCII are encoded") << 'h' << QByteArray("URL:http://example.org/\xe9") << int(WebLink::Desktop)
                                                    << "http://example.org/%E9";
    QTest::newRow("gopher link opens here") << 'h' << QByteArray("URL:gopher://127.0.0.1:7070/0/a") << int(WebLink::Gopher)
                                            << "gopher://127.0.0.1:7070/0/a";
    QTest::newRow("file scheme") << 'h' << QByteArray("URL:file:///etc/passwd") << int(WebLink::Refused)
                                 << "only web, FTP, news and mail links";
    QTest::newRow("javascript") << 'h' << QByteArray("URL:javascript:alert(1)") << int(WebLink::Refused)
                                << "\"javascript:alert(1)\" was not opened";
    QTest::newRow("no scheme") << 'h' << QByteArray("URL:/etc/passwd") << int(WebLink::Refused) << "was not opened";
    QTest::newRow("option-like text") << 'h' << QByteArray("URL:--help") << int(WebLink::Refused) << "was not opened";
    QTest::newRow("control byte") << 'h' << QByteArray("URL:http://example.org/\x1b[2J") << int(WebLink::Refused)
                                  << "\"http://example.org/%1B[2J\" holds control characters";
    QTest::newRow("web URL without host") << 'h' << QByteArray("URL:http:///x") << int(WebLink::Refused)
                                          << "is not a valid address";
    QTest::newRow("empty") << 'h' << QByteArray("URL:") << int(WebLink::Refused) << "names no address";
    QTest::newRow("HTML file") << 'h' << QByteArray("/page.html") << int(WebLink::NotALink) << QString();
    QTest::newRow("URL: prefix on another type") << '0' << QByteArray("URL:http://example.org/") << int(WebLink::NotALink)
                                                 << QString();
}

void TestItemTypes::webLinks()
{
    QFETCH(char, type);
    QFETCH(QByteArray, selector);
    QFETCH(int, kind);
    QFETCH(QString, handedOn);
    const WebLink link = WebLink::of(CBookmark(type, "Link", selector, "h", 70));
    QCOMPARE(int(link.kind), kind);
    switch (link.kind) {
    case WebLink::Desktop:
        QCOMPARE(link.target, handedOn);
        break;
    case WebLink::Gopher:
        QCOMPARE(QString::fromLatin1(link.url), handedOn);
        break;
    case WebLink::Refused:
        QVERIFY2(link.message.contains(handedOn), qPrintable(link.message));
        // Nothing the server wrote reaches the message box raw.
        for (const QChar c : link.message)
            QVERIFY(c.unicode() >= 0x20 || c == QLatin1Char('\n'));
        break;
    case WebLink::NotALink:
        break;
    }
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
