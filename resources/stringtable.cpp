#include "resources/stringtable.h"

#include <QHash>

namespace {

struct TextRow {
    int id;
    const char *text;
};

// Add a row here for every new text; ids are unique.
const TextRow stringRows[] = {
    {3, "Tarnwick 1.2"},
    {57344, "Tarnwick 1.2"},
    {57345, "Tarnwick is ready ... press F1 for help"},
    {57346, "Select an object on which to get Help"},

    // Why a file operation failed: 200 + the cause (platform/fileerrors.h).
    {200, "No error occurred."},
    {201, "An unspecified error occurred."},
    {202, "The file could not be located."},
    {203, "All or part of the path is invalid."},
    {204, "You cannot open any more files before closing some first."},
    {205, "You don't have the right permission to open that file."},
    {206, "There was an attempt to use an invalid file handle."},
    {207, "The current working directory cannot be removed."},
    {208, "You cannot create any more files in this directory without deleting some first."},
    {209, "There was an error while trying to set the file pointer."},
    {210, "There was a hardware error, probably disk."},
    {211, "SHARE.EXE was not loaded, or part of the file is locked."},
    {212, "There was an attempt to lock part of the file that was already locked."},
    {213, "The disk is full, you will have to do some cleanup first."},
    {214, "The end of the file was reached."},

    // Prompts of the program's own commands.
    {116, "Manually specify a gopher item to fetch"},
    {118, "Revisit your Home Gopher Server"},
    {121, "Add a bookmark for this item"},
    {122, "Open the bookmark editor"},
    {127, "Show information provided by the WinSock vendor, including version, vendor ID, etc."},
    {128, "Specify the server you will connect to at startup"},
    {131, "Specify the font to use for directory windows"},
    {134, "Specify the font to use for text windows"},
    {193, "Specify default directories on your computer for downloading and for temp files"},
    {196, "Edit paths for viewers (you can also use the Windows File Manager)"},
    {356, "Specify the font to be used for phone book windows"},
    {357, "Specify the font to be used by the printer"},
    {358, "Use the printer font or the window's font"},
    {359, "Set the path for your telnet and 3270 emulator programs"},
    {360, "Delete downloaded files"},
    {361, "List the certificates you trust and remove the ones you no longer trust"},
    {382, "Cancel network activity for the current window"},
    {383, "Cancel all network activity currently in progress"},
    {1000, "Fetch the selected item, perform a search, or submit a form"},
    {1001, "Show information on the current Gopher item"},
    {1002, "Edit attributes of Gopher+ extended views"},
    {1003, "Rank extended views in your prefered order"},
    {1004, "Edit POSIX language information used with exteded views"},
    {1005, "Specify several options that control Tarnwick's behavior"},
    {1006, "Find text in the current window"},
    {1007, "Search again for text in the current window"},
    {1008, "Go to the top of this Gopher's outline"},
    {1009, "Fetch an item with control over the item type, etc."},
    {1010, "Create, delete, rename categories of bookmarks"},
    {1011, "Specify the font to be used for Ask forms"},
    {1012, "Fetch a stored bookmark more quickly than using the Bookmark Editor"},
    {1013, "Refetch the current item from the network"},
    {1015, "Backtrack one level in this Gopher's outline"},
    {1040, "Show the items you have opened, newest first"},
    {1041, "Go back to the window this one was opened from"},
    {1042, "Go forward again to the window you went back from"},
    {1016, "Add bookmark for the directory window"},
    {1100, "Show valid UTF-8 as UTF-8 and anything else as Latin-1"},
    {1101, "Show this server's menus and texts as UTF-8"},
    {1102, "Show this server's menus and texts as Latin-1 (ISO-8859-1)"},
    {1103, "Show this server's menus and texts as Windows-1252"},
    {1104, "Show this server's menus and texts in the DOS character set, with its box-drawing characters"},
    {1105, "Show this server's menus and texts as ISO-8859-15"},
    {1106, "Show this server's menus and texts as ISO-8859-2"},
    {1107, "Show this server's menus and texts as Windows-1250"},
    {1108, "Show this server's menus and texts as ISO-8859-5"},
    {1109, "Show this server's menus and texts as Windows-1251"},
    {1110, "Show this server's menus and texts as KOI8-R"},
    {1111, "Show this server's menus and texts as KOI8-U"},
    {1112, "Show this server's menus and texts as ISO-8859-7"},
    {1113, "Show this server's menus and texts as CP850"},
    {1114, "Show this server's menus and texts as Mac OS Roman"},
    {1115, "Show this server's menus and texts as Shift_JIS"},
    {1116, "Show this server's menus and texts as EUC-JP"},
    {1117, "Show this server's menus and texts as GB18030"},
    {1118, "Show this server's menus and texts as Big5"},
    {1119, "Show this server's menus and texts as EUC-KR"},

    // Prompts of the framework's commands.
    {57602, "Close the active document"},
    {57603, "Save the active document to a disk file"},
    {57605, "Edit the appearance of a printed page"},
    {57606, "Select and configure the current Windows printer"},
    {57607, "Print the active document to the current Windows printer"},
    {57608, "Display full pages"},
    {57634, "Copy the selected text or document to the clipboard"},
    {1043, "Copy the marked text to the clipboard as the server sent it, without decoding it"},
    {57649, "Arrange icons at the bottom of the window"},
    {57650, "Arrange windows so they overlap"},
    {57651, "Arrange windows as non-overlapping tiles"},
    {57664, "Display program information, version number and copyright"},
    {57665, "Quit Tarnwick"},
    {57666, "List Help topics"},
    {57667, "Display instructions about how to use help"},
    {57668, "Lets you get help on a command, a Gopher item, or a dialog"},
    {57669, "Display help for the current task or command"},
    {57680, "Switch to the next window pane"},
    {57681, "Switch back to the previous window pane"},
    {59392, "Show or hide the toolbar"},
    {59393, "Show or hide the status bar"},
};

const TextRow menuRows[] = {
    {116, "&New Gopher Item...\tCtrl+N"},
    {118, "&Home Gopher\tCtrl+H"},
    {1000, "&Fetch Item..."},
    {1009, "Fetch Item &As..."},
    {1001, "&Info on Item...\tCtrl+I"},
    {1013, "&Reload\tF5"},
    {382, "&Cancel"},
    {383, "Cancel A&ll"},
    {57603, "&Save Item\tCtrl+S"},
    {360, "&Delete Files..."},
    {57607, "&Print...\tCtrl+P"},
    {57608, "Print Pre&view"},
    {57606, "Print Se&tup..."},
    {57605, "Pa&ge Setup..."},
    {57665, "E&xit\tAlt+F4"},
    {57634, "&Copy\tCtrl+C"},
    {1043, "Copy as &Bytes"},
    {1006, "&Find...\tCtrl+F"},
    {1007, "Find &again\tF3"},
    {1012, "&Fetch..."},
    {121, "&Add Bookmark..."},
    {1016, "Add &Directory Bookmark..."},
    {122, "&Edit Bookmarks..."},
    {1008, "Get Bookmark &Root"},
    {1010, "&Categories..."},
    {128, "&Home Gopher Server..."},
    {193, "Local &Directories..."},
    {196, "&Viewers..."},
    {359, "&Telnet/3270 Path..."},
    {361, "Trusted &Certificates..."},
    {131, "&Directory Window..."},
    {134, "&Text Window..."},
    {356, "P&hone Window..."},
    {1011, "&Ask Form..."},
    {357, "&Printer..."},
    {358, "&Use Printer Font"},
    {1002, "&Edit Views..."},
    {1003, "&Preferred View..."},
    {1004, "&Languages..."},
    {1005, "&User Options..."},
    {57650, "&Cascade"},
    {57651, "&Tile"},
    {57649, "&Arrange Icons"},
    {1015, "Back t&rack"},
    {1041, "Bac&k\tAlt+Left"},
    {1042, "For&ward\tAlt+Right"},
    {1040, "&History...\tCtrl+Shift+H"},
    {59392, "Tool&bar"},
    {59393, "&Status Bar"},
    {57666, "&Index"},
    {57667, "&Using Help"},
    {57668, "&Context help"},
    {127, "Show &WinSock Info..."},
    {57664, "&About Tarnwick..."},
    {1100, "&Automatic"},
    {1101, "&UTF-8"},
    {1102, "&Latin-1 (ISO-8859-1)"},
    {1103, "&Windows-1252"},
    {1104, "&CP437 (DOS)"},
    {1105, "Western with euro (ISO-8859-&15)"},
    {1106, "Central European (ISO-8859-&2)"},
    {1107, "Central European (Windows-125&0)"},
    {1108, "Cyrillic (ISO-8859-&5)"},
    {1109, "&Cyrillic (Windows-1251)"},
    {1110, "Cyrillic (&KOI8-R)"},
    {1111, "Ukrainian (KOI8-&U)"},
    {1112, "Greek (ISO-8859-&7)"},
    {1113, "DOS Western (CP&850)"},
    {1114, "&Mac OS Roman"},
    {1115, "Japanese (&Shift_JIS)"},
    {1116, "Japanese (&EUC-JP)"},
    {1117, "Chinese (&GB18030)"},
    {1118, "Chinese (&Big5)"},
    {1119, "Korean (EUC-K&R)"},
};

// Keys of the main window beyond the ones the menu texts show; some
// commands (close, help, pane switching) have no menu entry at all.
const TextRow acceleratorRows[] = {
    {57634, "Ctrl+C"}, {122, "Alt+E"},   {1006, "Ctrl+F"},   {118, "Ctrl+H"},
    {1001, "Ctrl+I"},  {116, "Ctrl+N"},  {57607, "Ctrl+P"},  {57603, "Ctrl+S"},
    {121, "Alt+S"},    {57602, "Esc"},   {57669, "F1"},      {57668, "Shift+F1"},
    {1007, "F3"},      {1013, "F5"},     {57681, "Shift+F6"}, {57665, "Ctrl+Q"},
};

template <std::size_t N>
QHash<int, QString> indexRows(const TextRow (&rows)[N])
{
    QHash<int, QString> index;
    index.reserve(int(N));
    for (const TextRow &row : rows)
        index.insert(row.id, QString::fromUtf8(row.text));
    return index;
}

} // namespace

QString stringText(int id)
{
    static const QHash<int, QString> texts = indexRows(stringRows);
    return texts.value(id);
}

QString menuText(int commandId)
{
    static const QHash<int, QString> texts = indexRows(menuRows);
    return texts.value(commandId);
}

QStringList commandShortcuts(int commandId)
{
    QStringList keys;
    const QString text = menuText(commandId);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        keys.append(text.mid(tab + 1));
    for (const TextRow &row : acceleratorRows) {
        const QString key = QString::fromLatin1(row.text);
        if (row.id == commandId && !keys.contains(key))
            keys.append(key);
    }
    return keys;
}

const QList<MenuRow> &mainMenuRows()
{
    static const QList<MenuRow> rows = {
        {"&File", 116}, {"&File", 118}, {"&File", 0},
        {"&File", 1000}, {"&File", 1009}, {"&File", 1001}, {"&File", 1013}, {"&File", 0},
        {"&File", 382}, {"&File", 383}, {"&File", 0},
        {"&File", 57603}, {"&File", 360}, {"&File", 0},
        {"&File", 57607}, {"&File", 57608}, {"&File", 57606}, {"&File", 57605}, {"&File", 0},
        {"&File", 57665},
        // Alt+E is the accelerator of Edit Bookmarks, so the menu takes D.
        {"E&dit", 57634}, {"E&dit", 1043}, {"E&dit", 0}, {"E&dit", 1006}, {"E&dit", 1007},
        // One per encoding choice, in the order of its command numbers.
        {"&View/&Encoding", 1100}, {"&View/&Encoding", 1101}, {"&View/&Encoding", 1102},
        {"&View/&Encoding", 1103}, {"&View/&Encoding", 1104}, {"&View/&Encoding", 0},
        {"&View/&Encoding/&More", 1105}, {"&View/&Encoding/&More", 1106}, {"&View/&Encoding/&More", 1107},
        {"&View/&Encoding/&More", 1108}, {"&View/&Encoding/&More", 1109}, {"&View/&Encoding/&More", 1110},
        {"&View/&Encoding/&More", 1111}, {"&View/&Encoding/&More", 1112}, {"&View/&Encoding/&More", 1113},
        {"&View/&Encoding/&More", 1114}, {"&View/&Encoding/&More", 1115}, {"&View/&Encoding/&More", 1116},
        {"&View/&Encoding/&More", 1117}, {"&View/&Encoding/&More", 1118}, {"&View/&Encoding/&More", 1119},
        {"&Bookmark", 1012}, {"&Bookmark", 121}, {"&Bookmark", 1016}, {"&Bookmark", 122},
        {"&Bookmark", 1008}, {"&Bookmark", 0}, {"&Bookmark", 1010},
        {"&Configure", 128}, {"&Configure", 193}, {"&Configure", 196}, {"&Configure", 359},
        {"&Configure", 361},
        {"&Configure/&Fonts", 131}, {"&Configure/&Fonts", 134}, {"&Configure/&Fonts", 356},
        {"&Configure/&Fonts", 1011}, {"&Configure/&Fonts", 357}, {"&Configure/&Fonts", 0},
        {"&Configure/&Fonts", 358},
        {"&Configure/&Extended Views", 1002}, {"&Configure/&Extended Views", 1003},
        {"&Configure/&Extended Views", 1004},
        {"&Configure", 1005},
        {"&Window", 57650}, {"&Window", 57651}, {"&Window", 57649}, {"&Window", 0},
        {"&Window", 1015}, {"&Window", 1041}, {"&Window", 1042},
        {"&Window", 1040}, {"&Window", 0}, {"&Window", 59392}, {"&Window", 59393},
        {"&Help", 57666}, {"&Help", 57667}, {"&Help", 57668}, {"&Help", 0},
        {"&Help", 127}, {"&Help", 0}, {"&Help", 57664},
    };
    return rows;
}

const QList<int> &toolbarCommands()
{
    static const QList<int> buttons = {
        1012, 121, 1016, 122, 0, 118, 1008, 1041, 1042, 1015, 1001, 0, 1000, 382, 383, 0,
        1006, 1007, 0, 57603, 57634, 57607, 0, 57664, 57668,
    };
    return buttons;
}
