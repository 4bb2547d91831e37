#pragma once
// The vocabulary of item types: letters, names, the window each opens, the
// list icon each shows and the rows of the type drop-down. Pictures and
// widgets live above core; this file only holds the tables and the rules.
#include <QByteArray>
#include <span>

class CBookmark;

namespace ItemTypes {

// The letters a directory line may start with, in their traditional order.
inline constexpr char MenuLetters[] = "0123456789TIsgi:;<hMP$?!";

// Exact and case-sensitive: 't' and 'm' are not type letters.
bool isMenuLetter(char letter);

// "Text", "Directory", ...; "Unknown" for any letter without a name.
QByteArray typeName(char letter);
// As above, but an ask form is "Ask form" whatever its letter.
QByteArray typeName(const CBookmark &item);

} // namespace ItemTypes

// Resource ids of the document templates, one per kind of window. The two
// "none" ids have no template, so opening such an item opens nothing.
namespace TemplateId {
enum : int {
    Directory = 4,
    Text = 5,
    Transfer = 6,
    IndexSearch = 7,
    PhoneBook = 8,
    Telnet = 9,
    NoWindow = 10,
    ErrorItem = 11,
    ExtendedInfo = 362,
    AskForm = 363,
};
} // namespace TemplateId

// Which window an item opens. The ask flag wins over every letter; '$' is
// the internal letter of the attribute fetch.
int templateIdFor(char typeLetter, bool askFlag);
int templateIdFor(const CBookmark &item);

struct IconRow {
    char letter;
    int resourceId;   // the 16 x 16 list-icon bitmap
};

// Sorted by letter so that lookups can bisect it.
std::span<const IconRow> iconTable();
// The table row of a key letter, or null.
const IconRow *findIconRow(char key);
// The key an item's icon is looked up by; several letters share a picture.
char iconKey(const CBookmark &item);
// The list icon of an item. An item whose key has no icon is retyped '!' for
// good, so that it also opens nothing from then on.
int listIconResource(CBookmark &item);

struct ItemTypeChoiceRow {
    char letter;
    const char *shownName;
};

// The 19 rows of the type drop-down, in the order the list shows them.
std::span<const ItemTypeChoiceRow> itemTypeChoiceRows();

// The selection logic of the type drop-down, so the widget only mirrors it.
class ItemTypeChoice {
public:
    // Starts on "Directory".
    ItemTypeChoice();

    // Selects the row of letter; with no such row the selection stays as it
    // was, but the letter is still remembered for reading back.
    void selectLetter(char letter);
    // The widget's own selection; out of range means none.
    void setSelectedRow(int row);

    int selectedRow() const { return m_row; }   // -1 when none
    // The selected row's letter, else the last letter set.
    char letter() const;

private:
    int m_row;
    char m_lastLetter = '1';
};
