#include "resources/stringtable.h"

#include <QCoreApplication>
#include <QHash>
#include <cstring>

namespace {

struct TextRow {
    int id;
    const char *text;
};

// Add a row here for every new text; ids are unique.
const TextRow stringRows[] = {
    {3, QT_TRANSLATE_NOOP("StringTable", "Tarnwick 1.2")},
    {57344, QT_TRANSLATE_NOOP("StringTable", "Tarnwick 1.2")},
    {57345, QT_TRANSLATE_NOOP("StringTable", "Tarnwick is ready ... press F1 for help")},
    {57346, QT_TRANSLATE_NOOP("StringTable", "Select an object on which to get Help")},

    // Why a file operation failed: 200 + the cause (platform/fileerrors.h).
    {200, QT_TRANSLATE_NOOP("StringTable", "No error occurred.")},
    {201, QT_TRANSLATE_NOOP("StringTable", "An unspecified error occurred.")},
    {202, QT_TRANSLATE_NOOP("StringTable", "The file could not be located.")},
    {203, QT_TRANSLATE_NOOP("StringTable", "All or part of the path is invalid.")},
    {204, QT_TRANSLATE_NOOP("StringTable", "You cannot open any more files before closing some first.")},
    {205, QT_TRANSLATE_NOOP("StringTable", "You don't have the right permission to open that file.")},
    {206, QT_TRANSLATE_NOOP("StringTable", "There was an attempt to use an invalid file handle.")},
    {207, QT_TRANSLATE_NOOP("StringTable", "The current working directory cannot be removed.")},
    {208, QT_TRANSLATE_NOOP("StringTable", "You cannot create any more files in this directory without deleting some first.")},
    {209, QT_TRANSLATE_NOOP("StringTable", "There was an error while trying to set the file pointer.")},
    {210, QT_TRANSLATE_NOOP("StringTable", "There was a hardware error, probably disk.")},
    {211, QT_TRANSLATE_NOOP("StringTable", "SHARE.EXE was not loaded, or part of the file is locked.")},
    {212, QT_TRANSLATE_NOOP("StringTable", "There was an attempt to lock part of the file that was already locked.")},
    {213, QT_TRANSLATE_NOOP("StringTable", "The disk is full, you will have to do some cleanup first.")},
    {214, QT_TRANSLATE_NOOP("StringTable", "The end of the file was reached.")},

    // Prompts of the program's own commands.
    {116, QT_TRANSLATE_NOOP("StringTable", "Manually specify a gopher item to fetch")},
    {118, QT_TRANSLATE_NOOP("StringTable", "Revisit your Home Gopher Server")},
    {121, QT_TRANSLATE_NOOP("StringTable", "Add a bookmark for this item")},
    {122, QT_TRANSLATE_NOOP("StringTable", "Open the bookmark editor")},
    {127, QT_TRANSLATE_NOOP("StringTable", "Show information provided by the WinSock vendor, including version, vendor ID, etc.")},
    {128, QT_TRANSLATE_NOOP("StringTable", "Specify the server you will connect to at startup")},
    {131, QT_TRANSLATE_NOOP("StringTable", "Specify the font to use for directory windows")},
    {134, QT_TRANSLATE_NOOP("StringTable", "Specify the font to use for text windows")},
    {193, QT_TRANSLATE_NOOP("StringTable", "Specify default directories on your computer for downloading and for temp files")},
    {196, QT_TRANSLATE_NOOP("StringTable", "Edit paths for viewers (you can also use the Windows File Manager)")},
    {356, QT_TRANSLATE_NOOP("StringTable", "Specify the font to be used for phone book windows")},
    {357, QT_TRANSLATE_NOOP("StringTable", "Specify the font to be used by the printer")},
    {358, QT_TRANSLATE_NOOP("StringTable", "Use the printer font or the window's font")},
    {359, QT_TRANSLATE_NOOP("StringTable", "Set the path for your telnet and 3270 emulator programs")},
    {360, QT_TRANSLATE_NOOP("StringTable", "Delete downloaded files")},
    {361, QT_TRANSLATE_NOOP("StringTable", "List the certificates you trust and remove the ones you no longer trust")},
    {382, QT_TRANSLATE_NOOP("StringTable", "Cancel network activity for the current window")},
    {383, QT_TRANSLATE_NOOP("StringTable", "Cancel all network activity currently in progress")},
    {1000, QT_TRANSLATE_NOOP("StringTable", "Fetch the selected item, perform a search, or submit a form")},
    {1001, QT_TRANSLATE_NOOP("StringTable", "Show information on the current Gopher item")},
    {1002, QT_TRANSLATE_NOOP("StringTable", "Edit attributes of Gopher+ extended views")},
    {1003, QT_TRANSLATE_NOOP("StringTable", "Rank extended views in your prefered order")},
    {1004, QT_TRANSLATE_NOOP("StringTable", "Edit POSIX language information used with exteded views")},
    {1005, QT_TRANSLATE_NOOP("StringTable", "Specify several options that control Tarnwick's behavior")},
    {1006, QT_TRANSLATE_NOOP("StringTable", "Find text in the current window")},
    {1007, QT_TRANSLATE_NOOP("StringTable", "Search again for text in the current window")},
    {1008, QT_TRANSLATE_NOOP("StringTable", "Go to the top of this Gopher's outline")},
    {1009, QT_TRANSLATE_NOOP("StringTable", "Fetch an item with control over the item type, etc.")},
    {1010, QT_TRANSLATE_NOOP("StringTable", "Create, delete, rename categories of bookmarks")},
    {1011, QT_TRANSLATE_NOOP("StringTable", "Specify the font to be used for Ask forms")},
    {1012, QT_TRANSLATE_NOOP("StringTable", "Fetch a stored bookmark more quickly than using the Bookmark Editor")},
    {1013, QT_TRANSLATE_NOOP("StringTable", "Refetch the current item from the network")},
    {1015, QT_TRANSLATE_NOOP("StringTable", "Backtrack one level in this Gopher's outline")},
    {1040, QT_TRANSLATE_NOOP("StringTable", "Show the items you have opened, newest first")},
    {1041, QT_TRANSLATE_NOOP("StringTable", "Go back to the window this one was opened from")},
    {1042, QT_TRANSLATE_NOOP("StringTable", "Go forward again to the window you went back from")},
    {1016, QT_TRANSLATE_NOOP("StringTable", "Add bookmark for the directory window")},
    {1100, QT_TRANSLATE_NOOP("StringTable", "Show valid UTF-8 as UTF-8 and anything else as Latin-1")},
    {1101, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as UTF-8")},
    {1102, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as Latin-1 (ISO-8859-1)")},
    {1103, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as Windows-1252")},
    {1104, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts in the DOS character set, with its box-drawing characters")},
    {1105, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as ISO-8859-15")},
    {1106, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as ISO-8859-2")},
    {1107, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as Windows-1250")},
    {1108, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as ISO-8859-5")},
    {1109, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as Windows-1251")},
    {1110, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as KOI8-R")},
    {1111, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as KOI8-U")},
    {1112, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as ISO-8859-7")},
    {1113, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as CP850")},
    {1114, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as Mac OS Roman")},
    {1115, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as Shift_JIS")},
    {1116, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as EUC-JP")},
    {1117, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as GB18030")},
    {1118, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as Big5")},
    {1119, QT_TRANSLATE_NOOP("StringTable", "Show this server's menus and texts as EUC-KR")},

    // Prompts of the framework's commands.
    {57602, QT_TRANSLATE_NOOP("StringTable", "Close the active document")},
    {57603, QT_TRANSLATE_NOOP("StringTable", "Save the active document to a disk file")},
    {57605, QT_TRANSLATE_NOOP("StringTable", "Edit the appearance of a printed page")},
    {57606, QT_TRANSLATE_NOOP("StringTable", "Select and configure the current Windows printer")},
    {57607, QT_TRANSLATE_NOOP("StringTable", "Print the active document to the current Windows printer")},
    {57608, QT_TRANSLATE_NOOP("StringTable", "Display full pages")},
    {57634, QT_TRANSLATE_NOOP("StringTable", "Copy the selected text or document to the clipboard")},
    {1043, QT_TRANSLATE_NOOP("StringTable", "Copy the marked text to the clipboard as the server sent it, without decoding it")},
    {57649, QT_TRANSLATE_NOOP("StringTable", "Arrange icons at the bottom of the window")},
    {57650, QT_TRANSLATE_NOOP("StringTable", "Arrange windows so they overlap")},
    {57651, QT_TRANSLATE_NOOP("StringTable", "Arrange windows as non-overlapping tiles")},
    {57664, QT_TRANSLATE_NOOP("StringTable", "Display program information, version number and copyright")},
    {57665, QT_TRANSLATE_NOOP("StringTable", "Quit Tarnwick")},
    {57666, QT_TRANSLATE_NOOP("StringTable", "List Help topics")},
    {57667, QT_TRANSLATE_NOOP("StringTable", "Display instructions about how to use help")},
    {57668, QT_TRANSLATE_NOOP("StringTable", "Lets you get help on a command, a Gopher item, or a dialog")},
    {57669, QT_TRANSLATE_NOOP("StringTable", "Display help for the current task or command")},
    {57680, QT_TRANSLATE_NOOP("StringTable", "Switch to the next window pane")},
    {57681, QT_TRANSLATE_NOOP("StringTable", "Switch back to the previous window pane")},
    {59392, QT_TRANSLATE_NOOP("StringTable", "Show or hide the toolbar")},
    {59393, QT_TRANSLATE_NOOP("StringTable", "Show or hide the status bar")},
};

const TextRow menuRows[] = {
    {116, QT_TRANSLATE_NOOP("MainMenu", "&New Gopher Item...\tCtrl+N")},
    {118, QT_TRANSLATE_NOOP("MainMenu", "&Home Gopher\tCtrl+H")},
    {1000, QT_TRANSLATE_NOOP("MainMenu", "&Fetch Item...")},
    {1009, QT_TRANSLATE_NOOP("MainMenu", "Fetch Item &As...")},
    {1001, QT_TRANSLATE_NOOP("MainMenu", "&Info on Item...\tCtrl+I")},
    {1013, QT_TRANSLATE_NOOP("MainMenu", "&Reload\tF5")},
    {382, QT_TRANSLATE_NOOP("MainMenu", "&Cancel")},
    {383, QT_TRANSLATE_NOOP("MainMenu", "Cancel A&ll")},
    {57603, QT_TRANSLATE_NOOP("MainMenu", "&Save Item\tCtrl+S")},
    {360, QT_TRANSLATE_NOOP("MainMenu", "&Delete Files...")},
    {57607, QT_TRANSLATE_NOOP("MainMenu", "&Print...\tCtrl+P")},
    {57608, QT_TRANSLATE_NOOP("MainMenu", "Print Pre&view")},
    {57606, QT_TRANSLATE_NOOP("MainMenu", "Print Se&tup...")},
    {57605, QT_TRANSLATE_NOOP("MainMenu", "Pa&ge Setup...")},
    {57665, QT_TRANSLATE_NOOP("MainMenu", "E&xit\tAlt+F4")},
    {57634, QT_TRANSLATE_NOOP("MainMenu", "&Copy\tCtrl+C")},
    {1043, QT_TRANSLATE_NOOP("MainMenu", "Copy as &Bytes")},
    {1006, QT_TRANSLATE_NOOP("MainMenu", "&Find...\tCtrl+F")},
    {1007, QT_TRANSLATE_NOOP("MainMenu", "Find &again\tF3")},
    {1012, QT_TRANSLATE_NOOP("MainMenu", "&Fetch...")},
    {121, QT_TRANSLATE_NOOP("MainMenu", "&Add Bookmark...")},
    {1016, QT_TRANSLATE_NOOP("MainMenu", "Add &Directory Bookmark...")},
    {122, QT_TRANSLATE_NOOP("MainMenu", "&Edit Bookmarks...")},
    {1008, QT_TRANSLATE_NOOP("MainMenu", "Get Bookmark &Root")},
    {1010, QT_TRANSLATE_NOOP("MainMenu", "&Categories...")},
    {128, QT_TRANSLATE_NOOP("MainMenu", "&Home Gopher Server...")},
    {193, QT_TRANSLATE_NOOP("MainMenu", "Local &Directories...")},
    {196, QT_TRANSLATE_NOOP("MainMenu", "&Viewers...")},
    {359, QT_TRANSLATE_NOOP("MainMenu", "&Telnet/3270 Path...")},
    {361, QT_TRANSLATE_NOOP("MainMenu", "Trusted &Certificates...")},
    {131, QT_TRANSLATE_NOOP("MainMenu", "&Directory Window...")},
    {134, QT_TRANSLATE_NOOP("MainMenu", "&Text Window...")},
    {356, QT_TRANSLATE_NOOP("MainMenu", "P&hone Window...")},
    {1011, QT_TRANSLATE_NOOP("MainMenu", "&Ask Form...")},
    {357, QT_TRANSLATE_NOOP("MainMenu", "&Printer...")},
    {358, QT_TRANSLATE_NOOP("MainMenu", "&Use Printer Font")},
    {1002, QT_TRANSLATE_NOOP("MainMenu", "&Edit Views...")},
    {1003, QT_TRANSLATE_NOOP("MainMenu", "&Preferred View...")},
    {1004, QT_TRANSLATE_NOOP("MainMenu", "&Languages...")},
    {1005, QT_TRANSLATE_NOOP("MainMenu", "&User Options...")},
    {57650, QT_TRANSLATE_NOOP("MainMenu", "&Cascade")},
    {57651, QT_TRANSLATE_NOOP("MainMenu", "&Tile")},
    {57649, QT_TRANSLATE_NOOP("MainMenu", "&Arrange Icons")},
    {1015, QT_TRANSLATE_NOOP("MainMenu", "Back t&rack")},
    {1041, QT_TRANSLATE_NOOP("MainMenu", "Bac&k\tAlt+Left")},
    {1042, QT_TRANSLATE_NOOP("MainMenu", "For&ward\tAlt+Right")},
    {1040, QT_TRANSLATE_NOOP("MainMenu", "&History...\tCtrl+Shift+H")},
    {59392, QT_TRANSLATE_NOOP("MainMenu", "Tool&bar")},
    {59393, QT_TRANSLATE_NOOP("MainMenu", "&Status Bar")},
    {57666, QT_TRANSLATE_NOOP("MainMenu", "&Index")},
    {57667, QT_TRANSLATE_NOOP("MainMenu", "&Using Help")},
    {57668, QT_TRANSLATE_NOOP("MainMenu", "&Context help")},
    {127, QT_TRANSLATE_NOOP("MainMenu", "Show &WinSock Info...")},
    {57664, QT_TRANSLATE_NOOP("MainMenu", "&About Tarnwick...")},
    {1100, QT_TRANSLATE_NOOP("MainMenu", "&Automatic")},
    {1101, QT_TRANSLATE_NOOP("MainMenu", "&UTF-8")},
    {1102, QT_TRANSLATE_NOOP("MainMenu", "&Latin-1 (ISO-8859-1)")},
    {1103, QT_TRANSLATE_NOOP("MainMenu", "&Windows-1252")},
    {1104, QT_TRANSLATE_NOOP("MainMenu", "&CP437 (DOS)")},
    {1105, QT_TRANSLATE_NOOP("MainMenu", "Western with euro (ISO-8859-&15)")},
    {1106, QT_TRANSLATE_NOOP("MainMenu", "Central European (ISO-8859-&2)")},
    {1107, QT_TRANSLATE_NOOP("MainMenu", "Central European (Windows-125&0)")},
    {1108, QT_TRANSLATE_NOOP("MainMenu", "Cyrillic (ISO-8859-&5)")},
    {1109, QT_TRANSLATE_NOOP("MainMenu", "&Cyrillic (Windows-1251)")},
    {1110, QT_TRANSLATE_NOOP("MainMenu", "Cyrillic (&KOI8-R)")},
    {1111, QT_TRANSLATE_NOOP("MainMenu", "Ukrainian (KOI8-&U)")},
    {1112, QT_TRANSLATE_NOOP("MainMenu", "Greek (ISO-8859-&7)")},
    {1113, QT_TRANSLATE_NOOP("MainMenu", "DOS Western (CP&850)")},
    {1114, QT_TRANSLATE_NOOP("MainMenu", "&Mac OS Roman")},
    {1115, QT_TRANSLATE_NOOP("MainMenu", "Japanese (&Shift_JIS)")},
    {1116, QT_TRANSLATE_NOOP("MainMenu", "Japanese (&EUC-JP)")},
    {1117, QT_TRANSLATE_NOOP("MainMenu", "Chinese (&GB18030)")},
    {1118, QT_TRANSLATE_NOOP("MainMenu", "Chinese (&Big5)")},
    {1119, QT_TRANSLATE_NOOP("MainMenu", "Korean (EUC-K&R)")},
};

// Keys of the main window beyond the ones the menu texts show; some
// commands (close, help, pane switching) have no menu entry at all.
const TextRow acceleratorRows[] = {
    {57634, "Ctrl+C"}, {122, "Alt+E"},   {1006, "Ctrl+F"},   {118, "Ctrl+H"},
    {1001, "Ctrl+I"},  {116, "Ctrl+N"},  {57607, "Ctrl+P"},  {57603, "Ctrl+S"},
    {121, "Alt+S"},    {57602, "Esc"},   {57669, "F1"},      {57668, "Shift+F1"},
    {1007, "F3"},      {1013, "F5"},     {57681, "Shift+F6"}, {57665, "Ctrl+Q"},
};

// The titles of the main menu and its submenus. The rows below name their
// menu by these English texts, which stay the keys; only the titles shown
// are translated.
const char *const menuTitles[] = {
    QT_TRANSLATE_NOOP("MainMenu", "&File"),
    QT_TRANSLATE_NOOP("MainMenu", "E&dit"),
    QT_TRANSLATE_NOOP("MainMenu", "&View"),
    //: Submenu of View: the character set a server's texts are read in
    QT_TRANSLATE_NOOP("MainMenu", "&Encoding"),
    //: Submenu of View/Encoding: the less common character sets
    QT_TRANSLATE_NOOP("MainMenu", "&More"),
    QT_TRANSLATE_NOOP("MainMenu", "&Bookmark"),
    QT_TRANSLATE_NOOP("MainMenu", "&Configure"),
    QT_TRANSLATE_NOOP("MainMenu", "&Fonts"),
    QT_TRANSLATE_NOOP("MainMenu", "&Extended Views"),
    QT_TRANSLATE_NOOP("MainMenu", "&Window"),
    QT_TRANSLATE_NOOP("MainMenu", "&Help"),
};

template <std::size_t N>
QHash<int, const char *> indexRows(const TextRow (&rows)[N])
{
    QHash<int, const char *> index;
    index.reserve(int(N));
    for (const TextRow &row : rows)
        index.insert(row.id, row.text);
    return index;
}

const char *menuSource(int commandId)
{
    static const QHash<int, const char *> texts = indexRows(menuRows);
    return texts.value(commandId);
}

} // namespace

QString stringText(int id)
{
    static const QHash<int, const char *> texts = indexRows(stringRows);
    const char *text = texts.value(id);
    return text ? QCoreApplication::translate("StringTable", text) : QString();
}

QString menuText(int commandId)
{
    const char *source = menuSource(commandId);
    if (!source)
        return {};
    QString text = QCoreApplication::translate("MainMenu", source);
    // The keys after the TAB are the ones the command is bound to, whatever
    // a translation wrote there.
    if (const char *tab = std::strchr(source, '\t')) {
        const qsizetype own = text.indexOf(QLatin1Char('\t'));
        text = (own < 0 ? text : text.left(own)) + QString::fromUtf8(tab);
    }
    return text;
}

QString menuTitle(const QString &path)
{
    const QString title = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    for (const char *source : menuTitles) {
        if (title == QLatin1String(source))
            return QCoreApplication::translate("MainMenu", source);
    }
    return title;
}

QStringList commandShortcuts(int commandId)
{
    QStringList keys;
    const QString text = QString::fromUtf8(menuSource(commandId));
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
