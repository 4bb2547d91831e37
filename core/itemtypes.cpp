#include "core/itemtypes.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/bookmark.h"

namespace {

using namespace TemplateId;

// Sorted by byte value; the compile-time check below guards it. Letters that
// share a picture share its resource id.
constexpr ItemTypeRow kTypes[] = {
    {'!', "Unknown", NoWindow, 155, "unknown", "", ""},
    {'$', "Getting extended info ...", ExtendedInfo, 0, nullptr, "", ""},
    {'0', "Text", Text, 146, "text", "txt", "text/plain"},
    {'1', "Directory", Directory, 143, "directory", "", "application/gopher-menu"},
    {'2', "Phone book", PhoneBook, 188, "phone-book", "", ""},
    {'3', "Server error", ErrorItem, 182, "server-error", "", ""},
    {'4', "Max Binhex", Transfer, 151, "binhex", "hqx", "application/mac-binhex40"},
    {'5', "DOS archive", Transfer, 185, "archive", "zip", "application/zip"},
    {'6', "Unix uuencoded", Transfer, 153, "uuencoded", "uue", "text/x-uuencode"},
    {'7', "Index search", IndexSearch, 171, "index-search", "", ""},
    {'8', "Terminal session", Telnet, 161, "telnet", "", ""},
    {'9', "Binary", Transfer, 149, "binary", "bin", "application/octet-stream"},
    {':', "Image+", Picture, 407, "bitmap", "bmp", "image/bmp"},
    {';', "Movies+", Transfer, 173, "movie", "mpg", "video/mpeg"},
    {'<', "Sound+", Transfer, 175, "sound", "wav", "audio/x-wav"},
    {'?', "Unknown", NoWindow, 377, "ask", "", ""},
    {'I', "Image", Picture, 158, "image", "gif", "image/gif"},
    {'M', "MIME", Transfer, 363, "mime", "eml", "message/rfc822"},
    {'P', "PDF document", Transfer, 401, "pdf", "pdf", "application/pdf"},
    {'T', "3270 terminal session", Telnet, 371, "tn3270", "", ""},
    {'X', "XML document", Transfer, 406, "xml", "xml", "application/xml"},
    {'c', "Calendar", Transfer, 405, "calendar", "ics", "text/calendar"},
    {'d', "Document", Transfer, 402, "document", "pdf", "application/pdf"},
    {'g', "GIF image", Picture, 158, "image", "gif", "image/gif"},
    {'h', "HTML", Transfer, 362, "html", "htm", "text/html"},
    {'i', "Inline", NoWindow, 361, "inline", "", ""},
    {'p', "PNG image", Picture, 403, "png", "png", "image/png"},
    {'r', "RTF document", Transfer, 404, "rtf", "rtf", "application/rtf"},
    {'s', "Sound", Transfer, 175, "sound", "wav", "audio/x-wav"},
    {'x', "XML", Transfer, 406, "xml", "xml", "application/xml"},
};

// A letter nobody knows is still a file the server offers.
constexpr ItemTypeRow kUnknownLetter = {'\0', "Unknown", Transfer, 155, "unknown", "bin", "application/octet-stream"};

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

constexpr ItemTypeChoiceRow kChoiceRows[] = {
    {'0', "Text file"},
    {'1', "Directory"},
    {'I', "Image"},
    {'2', "Phone book"},
    {'4', "Mac Binhex'd file"},
    {'5', "DOS archive"},
    {'6', "Unix uuencoded file"},
    {'7', "Index search"},
    {'8', "Telnet session"},
    {'T', "3270 session"},
    {'9', "Binary file"},
    {'s', "Sound file"},
    {'g', "GIF file"},
    {':', "Image+"},
    {';', "Movie+"},
    {'<', "Sound+"},
    {'h', "HTML file"},
    {'M', "MIME file"},
    {'P', "PDF file"},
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
    return item.isAsk() ? QByteArray("Ask form") : typeName(item.type());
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
