#include "core/itemtypes.h"

#include <algorithm>
#include <cstring>

#include "core/bookmark.h"

namespace {

struct TypeNameRow {
    char letter;
    const char *name;
};

constexpr TypeNameRow kTypeNames[] = {
    {'0', "Text"},
    {'1', "Directory"},
    {'2', "Phone book"},
    {'3', "Server error"},
    {'4', "Max Binhex"},
    {'5', "DOS archive"},
    {'6', "Unix uuencoded"},
    {'7', "Index search"},
    {'8', "Terminal session"},
    {'9', "Binary"},
    {'T', "3270 terminal session"},
    {'I', "Image"},
    {':', "Image+"},
    {'g', "GIF image"},
    {'s', "Sound"},
    {'<', "Sound+"},
    {';', "Movies+"},
    {'h', "HTML"},
    {'M', "MIME"},
    {'i', "Inline"},
    {'$', "Getting extended info ..."},
};

// Kept in byte order; the compile-time check below guards it.
constexpr IconRow kIcons[] = {
    {'!', 155}, {'0', 146}, {'1', 143}, {'2', 188}, {'3', 182}, {'4', 151}, {'5', 185},
    {'6', 153}, {'7', 171}, {'8', 161}, {'9', 149}, {';', 173}, {'?', 377}, {'I', 158},
    {'M', 363}, {'P', 401}, {'T', 371}, {'h', 362}, {'i', 361}, {'s', 175},
};

constexpr bool iconsSorted()
{
    for (std::size_t i = 1; i < std::size(kIcons); ++i) {
        if (!(static_cast<unsigned char>(kIcons[i - 1].letter) < static_cast<unsigned char>(kIcons[i].letter)))
            return false;
    }
    return true;
}
static_assert(iconsSorted(), "the icon table is searched by bisection");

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

QByteArray typeName(char letter)
{
    for (const TypeNameRow &row : kTypeNames) {
        if (row.letter == letter)
            return QByteArray(row.name);
    }
    return QByteArray("Unknown");
}

QByteArray typeName(const CBookmark &item)
{
    return item.isAsk() ? QByteArray("Ask form") : typeName(item.type());
}

} // namespace ItemTypes

int templateIdFor(char typeLetter, bool askFlag)
{
    if (askFlag)
        return TemplateId::AskForm;
    switch (typeLetter) {
    case '0':
        return TemplateId::Text;
    case '1':
        return TemplateId::Directory;
    case '2':
        return TemplateId::PhoneBook;
    case '7':
        return TemplateId::IndexSearch;
    case '8':
    case 'T':
        return TemplateId::Telnet;
    case '4': case '5': case '6': case '9': case ':': case ';': case '<':
    case 'I': case 'M': case 'P': case 'g': case 'h': case 's':
        return TemplateId::Transfer;
    case '3':
        return TemplateId::ErrorItem;
    case '$':
        return TemplateId::ExtendedInfo;
    default:
        return TemplateId::NoWindow;
    }
}

int templateIdFor(const CBookmark &item)
{
    return templateIdFor(item.type(), item.isAsk());
}

std::span<const IconRow> iconTable()
{
    return kIcons;
}

const IconRow *findIconRow(char key)
{
    const auto byLetter = [](const IconRow &row, char letter) {
        return static_cast<unsigned char>(row.letter) < static_cast<unsigned char>(letter);
    };
    const IconRow *row = std::lower_bound(std::begin(kIcons), std::end(kIcons), key, byLetter);
    return row != std::end(kIcons) && row->letter == key ? row : nullptr;
}

char iconKey(const CBookmark &item)
{
    if (item.isAsk())
        return '?';
    switch (item.type()) {
    case ':':
    case 'g':
        return 'I';
    case '<':
        return 's';
    default:
        return item.type();
    }
}

int listIconResource(CBookmark &item)
{
    const IconRow *row = findIconRow(iconKey(item));
    if (!row) {
        item.setType('!');
        row = findIconRow('!');
    }
    return row->resourceId;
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
