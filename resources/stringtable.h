#pragma once
// The program's texts by number: status-bar prompts of the commands, the
// ready and context-help texts, and messages that later features add.
// Qt Core only, so that every layer can read it. Texts come in the user's
// language (the "StringTable" and "MainMenu" translation contexts).
#include <QList>
#include <QString>
#include <QStringList>

// The text stored under id; empty when there is none.
QString stringText(int id);

// The menu text of a command, with its '&' mnemonic and, after a TAB, the
// shortcut it shows ("&New Gopher Item...\tCtrl+N"); empty when the command
// has no menu entry.
QString menuText(int commandId);

// The title a menu of the main menu shows, in the user's language, for its
// path in mainMenuRows() ("&Configure/&Fonts" shows "&Fonts"). The paths
// stay English: they are the keys menus are found by.
QString menuTitle(const QString &path);

// Every key sequence that runs the command, in Qt's portable text form
// ("Ctrl+C", "Shift+F1"), the one the menu shows first.
QStringList commandShortcuts(int commandId);

// The main menu as rows: the menu path ("File", "Configure/Fonts") and the
// command, or 0 for a separator at that point.
struct MenuRow {
    QString menu;
    int command;
};
const QList<MenuRow> &mainMenuRows();

// The toolbar buttons from left to right; 0 is a gap.
const QList<int> &toolbarCommands();

// Help context numbers. Messages use their numbers as they are (364...);
// commands and dialogs are shifted into ranges of their own because dialog
// numbers overlap the message numbers (dialog 365 and message 365).
namespace HelpRange {
enum : int { Command = 0x10000, Dialog = 0x20000 };
}
inline int helpContextForCommand(int commandId) { return HelpRange::Command + commandId; }
inline int helpContextForDialog(int dialogId) { return HelpRange::Dialog + dialogId; }
