#include "core/itemtypes.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cstring>

#include "core/bookmark.h"

namespace {

using namespace TemplateId;

// Sorted by byte value; the compile-time check below guards it. Letters that
// share a picture share its resource id.
constexpr ItemTypeRow kTypes[] = {
    {'!', QT_TRANSLATE_NOOP("ItemTypes", "Unknown"), NoWindow, 155, "unknown", "", ""},
    {'$', QT_TRANSLATE_NOOP("ItemTypes", "Getting extended info ..."), ExtendedInfo, 0, nullptr, "", ""},
    {'0', QT_TRANSLATE_NOOP("ItemTypes", "Text"), Text, 146, "text", "txt", "text/plain"},
    {'1', QT_TRANSLATE_NOOP("ItemTypes", "Directory"), Directory, 143, "directory", "", "application/gopher-menu"},
    {'2', QT_TRANSLATE_NOOP("ItemTypes", "Phone book"), PhoneBook, 188, "phone-book", "", ""},
    {'3', QT_TRANSLATE_NOOP("ItemTypes", "Server error"), ErrorItem, 182, "server-error", "", ""},
    {'4', QT_TRANSLATE_NOOP("ItemTypes", "Max Binhex"), Transfer, 151, "binhex", "hqx", "application/mac-binhex40"},
    {'5', QT_TRANSLATE_NOOP("ItemTypes", "DOS archive"), Transfer, 185, "archive", "zip", "application/zip"},
    {'6', QT_TRANSLATE_NOOP("ItemTypes", "Unix uuencoded"), Transfer, 153, "uuencoded", "uue", "text/x-uuencode"},
    {'7', QT_TRANSLATE_NOOP("ItemTypes", "Index search"), IndexSearch, 171, "index-search", "", ""},
    {'8', QT_TRANSLATE_NOOP("ItemTypes", "Terminal session"), Telnet, 161, "telnet", "", ""},
    {'9', QT_TRANSLATE_NOOP("ItemTypes", "Binary"), Transfer, 149, "binary", "bin", "application/octet-stream"},
    {':', QT_TRANSLATE_NOOP("ItemTypes", "Image+"), Picture, 407, "bitmap", "bmp", "image/bmp"},
    {';', QT_TRANSLATE_NOOP("ItemTypes", "Movies+"), Transfer, 173, "movie", "mpg", "video/mpeg"},
    {'<', QT_TRANSLATE_NOOP("ItemTypes", "Sound+"), Transfer, 175, "sound", "wav", "audio/x-wav"},
    {'?', QT_TRANSLATE_NOOP("ItemTypes", "Unknown"), NoWindow, 377, "ask", "", ""},
    {'I', QT_TRANSLATE_NOOP("ItemTypes", "Image"), Picture, 158, "image", "gif", "image/gif"},
    {'M', QT_TRANSLATE_NOOP("ItemTypes", "MIME"), Transfer, 363, "mime", "eml", "message/rfc822"},
    {'P', QT_TRANSLATE_NOOP("ItemTypes", "PDF document"), Transfer, 401, "pdf", "pdf", "application/pdf"},
    {'T', QT_TRANSLATE_NOOP("ItemTypes", "3270 terminal session"), Telnet, 371, "tn3270", "", ""},
    {'X', QT_TRANSLATE_NOOP("ItemTypes", "XML document"), Transfer, 406, "xml", "xml", "application/xml"},
    {'c', QT_TRANSLATE_NOOP("ItemTypes", "Calendar"), Transfer, 405, "calendar", "ics", "text/calendar"},
    {'d', QT_TRANSLATE_NOOP("ItemTypes", "Document"), Transfer, 402, "document", "pdf", "application/pdf"},
    {'g', QT_TRANSLATE_NOOP("ItemTypes", "GIF image"), Picture, 158, "image", "gif", "image/gif"},
    {'h', QT_TRANSLATE_NOOP("ItemTypes", "HTML"), Transfer, 362, "html", "htm", "text/html"},
    {'i', QT_TRANSLATE_NOOP("ItemTypes", "Inline"), NoWindow, 361, "inline", "", ""},
    {'p', QT_TRANSLATE_NOOP("ItemTypes", "PNG image"), Picture, 403, "png", "png", "image/png"},
    {'r', QT_TRANSLATE_NOOP("ItemTypes", "RTF document"), Transfer, 404, "rtf", "rtf", "application/rtf"},
    {'s', QT_TRANSLATE_NOOP("ItemTypes", "Sound"), Transfer, 175, "sound", "wav", "audio/x-wav"},
    {'x', QT_TRANSLATE_NOOP("ItemTypes", "XML"), Transfer, 406, "xml", "xml", "application/xml"},
};

// A letter nobody knows is still a file the server offers.
constexpr ItemTypeRow kUnknownLetter = {'\0', QT_TRANSLATE_NOOP("ItemTypes", "Unknown"), Transfer, 155, "unknown", "bin", "application/octet-stream"};

constexpr bool typesSorted()
{
    for (std::size_t i = 1; i < std::size(kTypes); ++i) {
        if (!(static_cast<unsigned char>(kTypes[i - 1].letter) < static_cast<unsigned char>(kTypes[i].letter)))
            return false;
    }
    return true;
}
static_assert(typesSorted(), "the item-type table is searched by bisection");

constexpr std::size_t distinctIconCount()
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::size(kTypes); ++i) {
        bool seen = kTypes[i].iconResource == 0;
        for (std::size_t j = 0; j < i && !seen; ++j)
            seen = kTypes[j].iconResource == kTypes[i].iconResource;
        n += seen ? 0 : 1;
    }
    return n;
}

constexpr auto kIconIds = [] {
    std::array<int, distinctIconCount()> ids{};
    std::size_t n = 0;
    for (const ItemTypeRow &row : kTypes) {
        if (row.iconResource == 0 || std::find(ids.begin(), ids.begin() + n, row.iconResource) != ids.begin() + n)
            continue;
        ids[n++] = row.iconResource;
    }
    return ids;
}();

constexpr const char kAskFormName[] = QT_TRANSLATE_NOOP("ItemTypes", "Ask form");

constexpr ItemTypeChoiceRow kChoiceRows[] = {
    {'0', QT_TRANSLATE_NOOP("ItemTypes", "Text file")},
    {'1', QT_TRANSLATE_NOOP("ItemTypes", "Directory")},
    {'I', QT_TRANSLATE_NOOP("ItemTypes", "Image")},
    {'2', QT_TRANSLATE_NOOP("ItemTypes", "Phone book")},
    {'4', QT_TRANSLATE_NOOP("ItemTypes", "Mac Binhex'd file")},
    {'5', QT_TRANSLATE_NOOP("ItemTypes", "DOS archive")},
    {'6', QT_TRANSLATE_NOOP("ItemTypes", "Unix uuencoded file")},
    {'7', QT_TRANSLATE_NOOP("ItemTypes", "Index search")},
    {'8', QT_TRANSLATE_NOOP("ItemTypes", "Telnet session")},
    {'T', QT_TRANSLATE_NOOP("ItemTypes", "3270 session")},
    {'9', QT_TRANSLATE_NOOP("ItemTypes", "Binary file")},
    {'s', QT_TRANSLATE_NOOP("ItemTypes", "Sound file")},
    {'g', QT_TRANSLATE_NOOP("ItemTypes", "GIF file")},
    {':', QT_TRANSLATE_NOOP("ItemTypes", "Image+")},
    {';', QT_TRANSLATE_NOOP("ItemTypes", "Movie+")},
    {'<', QT_TRANSLATE_NOOP("ItemTypes", "Sound+")},
    {'h', QT_TRANSLATE_NOOP("ItemTypes", "HTML file")},
    {'M', QT_TRANSLATE_NOOP("ItemTypes", "MIME file")},
    {'P', QT_TRANSLATE_NOOP("ItemTypes", "PDF file")},
};

int choiceRowOf(char letter)
{
    for (std::size_t i = 0; i < std::size(kChoiceRows); ++i) {
        if (kChoiceRows[i].letter == letter)
            return int(i);
    }
    return -1;
}

} // namespace

namespace ItemTypes {

bool isMenuLetter(char letter)
{
    // The terminating NUL of the literal must not count as a letter.
    return letter != '\0' && std::memchr(MenuLetters, letter, sizeof MenuLetters - 1) != nullptr;
}

std::span<const ItemTypeRow> table()
{
    return kTypes;
}

const ItemTypeRow *find(char letter)
{
    const auto byLetter = [](const ItemTypeRow &row, char key) {
        return static_cast<unsigned char>(row.letter) < static_cast<unsigned char>(key);
    };
    const ItemTypeRow *row = std::lower_bound(std::begin(kTypes), std::end(kTypes), letter, byLetter);
    return row != std::end(kTypes) && row->letter == letter ? row : nullptr;
}

bool isTypeLetter(char lead)
{
    return lead > ' ' && lead < 0x7f;
}

const ItemTypeRow &rowFor(char letter)
{
    if (const ItemTypeRow *row = find(letter))
        return *row;
    return isTypeLetter(letter) ? kUnknownLetter : *find('!');
}

char menuLineType(char lead)
{
    return isTypeLetter(lead) ? lead : '!';
}

QByteArray typeName(char letter)
{
    return QByteArray(rowFor(letter).name);
}

QByteArray typeName(const CBookmark &item)
{
    return item.isAsk() ? QByteArray(kAskFormName) : typeName(item.type());
}

QString shownTypeName(char letter)
{
    return QCoreApplication::translate("ItemTypes", rowFor(letter).name);
}

QString shownTypeName(const CBookmark &item)
{
    return item.isAsk() ? QCoreApplication::translate("ItemTypes", kAskFormName) : shownTypeName(item.type());
}

QString shownChoiceName(const ItemTypeChoiceRow &row)
{
    return QCoreApplication::translate("ItemTypes", row.shownName);
}

QByteArray extension(char letter)
{
    return QByteArray(rowFor(letter).extension);
}

QByteArray mimeType(char letter)
{
    return QByteArray(rowFor(letter).mimeType);
}

} // namespace ItemTypes

int templateIdFor(char typeLetter, bool askFlag)
{
    return askFlag ? int(TemplateId::AskForm) : ItemTypes::rowFor(typeLetter).templateId;
}

int templateIdFor(const CBookmark &item)
{
    return templateIdFor(item.type(), item.isAsk());
}

char iconKey(const CBookmark &item)
{
    return item.isAsk() ? '?' : item.type();
}

int listIconResource(CBookmark &item)
{
    const ItemTypeRow &row = ItemTypes::rowFor(iconKey(item));
    if (row.iconResource == 0 || row.letter == '!') {
        // Retyped for good: the window choice then agrees with the picture.
        item.setType('!');
        return ItemTypes::find('!')->iconResource;
    }
    return row.iconResource;
}

const char *iconPicture(int resourceId)
{
    for (const ItemTypeRow &row : kTypes) {
        if (row.iconResource == resourceId && resourceId != 0)
            return row.picture;
    }
    return nullptr;
}

std::span<const int> listIconIds()
{
    return kIconIds;
}

std::span<const ItemTypeChoiceRow> itemTypeChoiceRows()
{
    return kChoiceRows;
}
ItemTypeChoice::ItemTypeChoice() : m_row(choiceRowOf('1')) {}

void ItemTypeChoice::selectLetter(char letter)
{
    m_lastLetter = letter;
    const int row = choiceRowOf(letter);
    if (row >= 0)
        m_row = row;
}

void ItemTypeChoice::setSelectedRow(int row)
{
    m_row = (row >= 0 && row < int(std::size(kChoiceRows))) ? row : -1;
}

char ItemTypeChoice::letter() const
{
    return m_row >= 0 ? kChoiceRows[m_row].letter : m_lastLetter;
}
