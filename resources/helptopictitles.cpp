#include "resources/helptopictitles.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// Every title of help/TARNWICK.HLP, in the file's order. A topic added to
// the file adds its title here, and its translation to the resources'
// translation file; the help-topic test names any title missing.
const char *const titles[] = {
    QT_TRANSLATE_NOOP("HelpTopic", "Tarnwick Help Index"),
    QT_TRANSLATE_NOOP("HelpTopic", "Creating a socket"),
    QT_TRANSLATE_NOOP("HelpTopic", "Looking up a host name"),
    QT_TRANSLATE_NOOP("HelpTopic", "The host lookup reply"),
    QT_TRANSLATE_NOOP("HelpTopic", "Connecting to a server"),
    QT_TRANSLATE_NOOP("HelpTopic", "Connection failure"),
    QT_TRANSLATE_NOOP("HelpTopic", "Sending the request"),
    QT_TRANSLATE_NOOP("HelpTopic", "Error reply from the server"),
    QT_TRANSLATE_NOOP("HelpTopic", "The clipboard"),
    QT_TRANSLATE_NOOP("HelpTopic", "Starting the network layer"),
    QT_TRANSLATE_NOOP("HelpTopic", "Saving a text document"),
    QT_TRANSLATE_NOOP("HelpTopic", "Choosing a file for a download"),
    QT_TRANSLATE_NOOP("HelpTopic", "New Gopher Item"),
    QT_TRANSLATE_NOOP("HelpTopic", "Home Gopher"),
    QT_TRANSLATE_NOOP("HelpTopic", "Fetch Item"),
    QT_TRANSLATE_NOOP("HelpTopic", "Reload"),
    QT_TRANSLATE_NOOP("HelpTopic", "Cancel"),
    QT_TRANSLATE_NOOP("HelpTopic", "Cancel All"),
    QT_TRANSLATE_NOOP("HelpTopic", "Find"),
    QT_TRANSLATE_NOOP("HelpTopic", "Find again"),
    QT_TRANSLATE_NOOP("HelpTopic", "Fetch Item As"),
    QT_TRANSLATE_NOOP("HelpTopic", "Back track"),
    QT_TRANSLATE_NOOP("HelpTopic", "Back"),
    QT_TRANSLATE_NOOP("HelpTopic", "Forward"),
    QT_TRANSLATE_NOOP("HelpTopic", "History"),
    QT_TRANSLATE_NOOP("HelpTopic", "Get Bookmark Root"),
    QT_TRANSLATE_NOOP("HelpTopic", "Directory Window font"),
    QT_TRANSLATE_NOOP("HelpTopic", "Text Window font"),
    QT_TRANSLATE_NOOP("HelpTopic", "Use Printer Font"),
    QT_TRANSLATE_NOOP("HelpTopic", "Add Bookmark"),
    QT_TRANSLATE_NOOP("HelpTopic", "Edit Bookmarks"),
    QT_TRANSLATE_NOOP("HelpTopic", "Show WinSock Info"),
    QT_TRANSLATE_NOOP("HelpTopic", "Home Gopher Server"),
    QT_TRANSLATE_NOOP("HelpTopic", "Local Directories"),
    QT_TRANSLATE_NOOP("HelpTopic", "Viewers"),
    QT_TRANSLATE_NOOP("HelpTopic", "Phone Window font"),
    QT_TRANSLATE_NOOP("HelpTopic", "Printer font"),
    QT_TRANSLATE_NOOP("HelpTopic", "Telnet/3270 Path"),
    QT_TRANSLATE_NOOP("HelpTopic", "Trusted Certificates"),
    QT_TRANSLATE_NOOP("HelpTopic", "Delete Files"),
    QT_TRANSLATE_NOOP("HelpTopic", "Info on Item"),
    QT_TRANSLATE_NOOP("HelpTopic", "Edit Views"),
    QT_TRANSLATE_NOOP("HelpTopic", "Preferred View"),
    QT_TRANSLATE_NOOP("HelpTopic", "Languages"),
    QT_TRANSLATE_NOOP("HelpTopic", "User Options"),
    QT_TRANSLATE_NOOP("HelpTopic", "Categories"),
    QT_TRANSLATE_NOOP("HelpTopic", "Ask Form font"),
    QT_TRANSLATE_NOOP("HelpTopic", "Fetch Bookmark"),
    QT_TRANSLATE_NOOP("HelpTopic", "Add Directory Bookmark"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: Automatic"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: UTF-8"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: Latin-1"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: Windows-1252"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: CP437"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: ISO-8859-15"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: ISO-8859-2"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: Windows-1250"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: ISO-8859-5"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: Windows-1251"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: KOI8-R"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: KOI8-U"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: ISO-8859-7"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: CP850"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: Mac OS Roman"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: Shift_JIS"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: EUC-JP"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: GB18030"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: Big5"),
    QT_TRANSLATE_NOOP("HelpTopic", "Encoding: EUC-KR"),
    QT_TRANSLATE_NOOP("HelpTopic", "Close window"),
    QT_TRANSLATE_NOOP("HelpTopic", "Save Item"),
    QT_TRANSLATE_NOOP("HelpTopic", "Page Setup"),
    QT_TRANSLATE_NOOP("HelpTopic", "Print Setup"),
    QT_TRANSLATE_NOOP("HelpTopic", "Print"),
    QT_TRANSLATE_NOOP("HelpTopic", "Print Preview"),
    QT_TRANSLATE_NOOP("HelpTopic", "Copy"),
    QT_TRANSLATE_NOOP("HelpTopic", "Copy as Bytes"),
    QT_TRANSLATE_NOOP("HelpTopic", "Arrange Icons"),
    QT_TRANSLATE_NOOP("HelpTopic", "Cascade"),
    QT_TRANSLATE_NOOP("HelpTopic", "Tile"),
    QT_TRANSLATE_NOOP("HelpTopic", "About Tarnwick"),
    QT_TRANSLATE_NOOP("HelpTopic", "Exit"),
    QT_TRANSLATE_NOOP("HelpTopic", "Help Index"),
    QT_TRANSLATE_NOOP("HelpTopic", "Using Help"),
    QT_TRANSLATE_NOOP("HelpTopic", "Help"),
    QT_TRANSLATE_NOOP("HelpTopic", "Next Pane"),
    QT_TRANSLATE_NOOP("HelpTopic", "Previous Pane"),
    QT_TRANSLATE_NOOP("HelpTopic", "Toolbar"),
    QT_TRANSLATE_NOOP("HelpTopic", "Status Bar"),
    QT_TRANSLATE_NOOP("HelpTopic", "Context help"),
    QT_TRANSLATE_NOOP("HelpTopic", "WinSock Information"),
    QT_TRANSLATE_NOOP("HelpTopic", "Item Information"),
    QT_TRANSLATE_NOOP("HelpTopic", "Printed Page Setup"),
    QT_TRANSLATE_NOOP("HelpTopic", "Downloaded Files"),
    QT_TRANSLATE_NOOP("HelpTopic", "Edit Path to Telnet & 3270 Programs"),
    QT_TRANSLATE_NOOP("HelpTopic", "Fetch this Gopher Item"),
    QT_TRANSLATE_NOOP("HelpTopic", "Home Gopher Server(s)"),
    QT_TRANSLATE_NOOP("HelpTopic", "Bookmark Editor"),
    QT_TRANSLATE_NOOP("HelpTopic", "Select Extended View"),
    QT_TRANSLATE_NOOP("HelpTopic", "Extended Views"),
    QT_TRANSLATE_NOOP("HelpTopic", "Rank Extended Views by User Preference"),
    QT_TRANSLATE_NOOP("HelpTopic", "Bookmark Categories"),
    QT_TRANSLATE_NOOP("HelpTopic", "Fetch a Stored Bookmark"),
};

} // namespace

QString helpTopicTitle(const QString &title)
{
    static const QHash<QString, const char *> sources = [] {
        QHash<QString, const char *> index;
        for (const char *source : titles)
            index.insert(QString::fromUtf8(source), source);
        return index;
    }();
    const char *source = sources.value(title);
    return source ? QCoreApplication::translate("HelpTopic", source) : title;
}

QStringList helpTopicTitleSources()
{
    QStringList list;
    for (const char *source : titles)
        list.append(QString::fromUtf8(source));
    return list;
}
