#pragma once
// Every section and key of the settings file, with the defaults readers use.
// Bookmark sections are named at run time ("Bookmarks: " + category).

namespace Sect {
inline constexpr char Settings[] = "Settings";
inline constexpr char Directories[] = "Directories";
inline constexpr char HomeGopher[] = "Home Gopher";
inline constexpr char Viewers[] = "Viewers";
inline constexpr char Telnet[] = "Telnet";
inline constexpr char Search[] = "Search";
inline constexpr char DirFont[] = "DirFont";
inline constexpr char TextFont[] = "TextFont";
inline constexpr char PhoneFont[] = "PhoneFont";
inline constexpr char AskFont[] = "AskFont";
inline constexpr char PrinterFont[] = "PrinterFont";
inline constexpr char PrinterSettings[] = "Printer Settings";
inline constexpr char PrinterSetup[] = "Printer Setup";
inline constexpr char Options[] = "Options";
inline constexpr char BookmarkCategories[] = "Bookmark Categories";
inline constexpr char DefaultCategory[] = "Default Category";
inline constexpr char BookmarkPrefix[] = "Bookmarks: ";
inline constexpr char OldBookmarks[] = "Bookmarks";
// "host:port" = the encoding chosen for that server
inline constexpr char Encodings[] = "Encodings";
}

namespace Key {
// Settings
inline constexpr char WindowPos[] = "WindowPos";
inline constexpr char PreviewPages[] = "PreviewPages";
// Directories
inline constexpr char TemporaryDirectory[] = "Temporary directory";
inline constexpr char DownloadDirectory[] = "Download directory";
// Home Gopher ("%d" is 1 or 2)
inline constexpr char HomeCount[] = "Count of Home Gophers";
inline constexpr char HomeServer[] = "Home Server %d";
inline constexpr char HomePort[] = "Home Port %d";
inline constexpr char PlusServer[] = "Plus Server %d";
// Written only for a TLS server, so older files need no change.
inline constexpr char TlsServer[] = "TLS Server %d";
inline constexpr char HomeSelector[] = "Home Selector %d";
inline constexpr char InitialMenu[] = "Initial Menu";
// Viewers ("%d" from 0)
inline constexpr char ViewerCount[] = "Viewer Count";
inline constexpr char Ext[] = "Ext%d";
inline constexpr char Viewer[] = "Viewer%d";
// Telnet
inline constexpr char CurrentTelnet[] = "Current telnet";
inline constexpr char Current3270[] = "Current 3270";
// Search
inline constexpr char SearchText[] = "Search Text";
// Font sections
inline constexpr char Height[] = "Height";
inline constexpr char Weight[] = "Weight";
inline constexpr char Italic[] = "Italic";
inline constexpr char Underline[] = "Underline";
inline constexpr char OutPrecision[] = "Out Precision";
inline constexpr char ClipPrecision[] = "Clip Precision";
inline constexpr char Quality[] = "Quality";
inline constexpr char PitchAndFamily[] = "PitchAndFamily";
inline constexpr char FaceName[] = "FaceName";
// Printer Settings
inline constexpr char UsePrinterFont[] = "Use Printer Font";
// Printer Setup
inline constexpr char LeftMargin[] = "Left margin";
inline constexpr char RightMargin[] = "Right margin";
inline constexpr char TopMargin[] = "Top margin";
inline constexpr char BottomMargin[] = "Bottom margin";
inline constexpr char PrintHeader[] = "Print header";
inline constexpr char PrintFooter[] = "Print footer";
// Options
inline constexpr char AutoSelectView[] = "Auto Select View";
inline constexpr char AutoViewFile[] = "Auto View File";
inline constexpr char AutoFileName[] = "Auto File Name";
inline constexpr char AutoStripDots[] = "Auto Strip Dots";
inline constexpr char BookmarkEditorFetchAction[] = "Bookmark Editor Fetch Action";
inline constexpr char AlwaysMaximized[] = "Always Maximized";
inline constexpr char KeepHistory[] = "Keep History";
inline constexpr char ShowPictures[] = "Show Pictures";
// Bookmark Categories / Default Category / "Bookmarks: <name>"
inline constexpr char Category[] = "Category%d";
inline constexpr char DefaultCategoryName[] = "Category";
inline constexpr char Count[] = "Count";
inline constexpr char Name[] = "Name%d";
inline constexpr char Type[] = "Type%d";
inline constexpr char Port[] = "Port%d";
inline constexpr char Path[] = "Path%d";
inline constexpr char Host[] = "Host%d";
// "1" for a bookmark fetched over TLS; older files lack it and mean plain.
inline constexpr char Tls[] = "TLS%d";
// Old single-list bookmarks (index from 1)
inline constexpr char OldCount[] = "Count of Saved Bookmarks";
inline constexpr char OldServer[] = "Server %d";
inline constexpr char OldPort[] = "Port %d";
inline constexpr char OldTitle[] = "Title %d";
inline constexpr char OldItemType[] = "Item Type %d";
inline constexpr char OldSelector[] = "Selector %d";
}

// Defaults of the keys whose default is not empty or 0.
namespace Default {
inline constexpr int HomePort = 70;
// The desktop's terminal running telnet; host and port are appended.
inline constexpr char Telnet[] = "x-terminal-emulator -e telnet";
// The 3270 emulator for X, which takes host and port as host:port.
inline constexpr char Tn3270[] = "x3270 %host%:%port%";
inline constexpr char Margin[] = "1.0";
inline constexpr bool PrintHeader = true;
inline constexpr bool PrintFooter = true;
inline constexpr bool AutoSelectView = true;
inline constexpr bool AutoStripDots = true;
// A finished download opens in its viewer unless the user turned it off.
inline constexpr bool AutoViewFile = true;
inline constexpr bool KeepHistory = true;
// Pictures open in a window of their own unless the user wants them as files.
inline constexpr bool ShowPictures = true;
}

// A key name with its index: keyName(Key::HomeServer, 2) is "Home Server 2".
#include <QByteArray>
inline QByteArray keyName(const char *pattern, int index)
{
    QByteArray key(pattern);
    key.replace("%d", QByteArray::number(index));
    return key;
}
