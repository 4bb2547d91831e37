#pragma once
// The vocabulary of item types: one table holds, per letter, its name, the
// window it opens, its list icon and what a download of it is (extension and
// MIME type). Adding a type is one row. Pictures and widgets live above core;
// this file only holds the table and the rules.
#include <QByteArray>
#include <QString>
#include <span>

class CBookmark;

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
    // Pictures shown here; a download when the user turned that off.
    Picture = 12,
    ExtendedInfo = 362,
    AskForm = 363,
};
} // namespace TemplateId

struct ItemTypeRow {
    char letter;
    const char *name;        // "Text", "Directory", ...
    int templateId;          // the window it opens
    int iconResource;        // its 16 x 16 list icon; 0: none, the item is retyped '!'
    const char *picture;     // the icon's drawing under resources/icons/items
    const char *extension;   // of a download that names none itself; "" when not a file
    const char *mimeType;    // of such a download, for choosing its viewer
};

namespace ItemTypes {

// The letters a directory line may start with, in their traditional order.
inline constexpr char MenuLetters[] = "0123456789TIsgi:;<hMP$?!";

// Exact and case-sensitive: 't' and 'm' are not type letters.
bool isMenuLetter(char letter);

// Every known letter, sorted by byte value.
std::span<const ItemTypeRow> table();
// The row of a known letter, or null.
const ItemTypeRow *find(char letter);
// The row an item of this letter behaves as: its own, else the row every
// unknown letter shares (a download of unknown kind). Bytes that are not a
// visible ASCII character get the row of '!', which opens nothing.
const ItemTypeRow &rowFor(char letter);

// The type letter of a directory line that starts with lead. Servers send
// letters far beyond the traditional list; any visible ASCII character is
// taken as the item's type, so it never ends up glued onto the title.
char menuLineType(char lead);
// Whether lead is such a letter, and is cut from the title.
bool isTypeLetter(char lead);

// "Text", "Directory", ...; "Unknown" for any letter without a name.
QByteArray typeName(char letter);
// As above, but an ask form is "Ask form" whatever its letter.
QByteArray typeName(const CBookmark &item);
// The same names in the user's language, for the screen; the two above
// stay English for what is written, copied or printed by the dump.
QString shownTypeName(char letter);
QString shownTypeName(const CBookmark &item);

// What a download of this letter is saved as and opened with when nothing
// better is known: "pdf" and "application/pdf" for 'P', "bin" and
// "application/octet-stream" for letters nobody knows, "" for kinds that
// are not downloads.
QByteArray extension(char letter);
QByteArray mimeType(char letter);

} // namespace ItemTypes

// Which window an item opens. The ask flag wins over every letter; '$' is
// the internal letter of the attribute fetch.
int templateIdFor(char typeLetter, bool askFlag);
int templateIdFor(const CBookmark &item);

// The letter an item's icon is looked up by: '?' for an ask form.
char iconKey(const CBookmark &item);
// The list icon of an item. An item whose row has no icon ('$', a byte that
// is no letter) is retyped '!' for good, so that it opens nothing from then
// on; an unknown letter shows the unknown picture and stays a download.
int listIconResource(CBookmark &item);
// The drawing of a list-icon resource id, or null.
const char *iconPicture(int resourceId);
// Every list-icon resource id once, in table order.
std::span<const int> listIconIds();

struct ItemTypeChoiceRow {
    char letter;
    const char *shownName;
};

// The 19 rows of the type drop-down, in the order the list shows them.
std::span<const ItemTypeChoiceRow> itemTypeChoiceRows();
namespace ItemTypes {
// A row's name in the user's language.
QString shownChoiceName(const ItemTypeChoiceRow &row);
}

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
