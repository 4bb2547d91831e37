#pragma once
// Starting programs without a shell, with results numbered the way the
// viewer and terminal messages expect them (32 and above is success).
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace LaunchResult {
enum : int {
    OutOfMemory = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    Protection = 5,
    NoMemory = 8,
    BadFormat = 11,
    Success = 33,
};
}

// The message for a failed launch result ("The file was not found" for 2);
// empty for results that have none, success included.
QString launchResultText(int result);

// Splits a command line into arguments: blanks separate, "double" and
// 'single' quotes group, a backslash escapes the next character outside
// single quotes.
QStringList splitCommandLine(const QString &commandLine);
// The word as splitCommandLine reads it back as one argument: unchanged
// when nothing in it needs quoting, else quoted.
QString quoteCommandWord(const QString &word);

// Splits commandLine, then replaces each placeholder (such as "%host%")
// inside each argument with its value. A value never becomes more than the
// one argument it stands in, whatever it contains. extraArguments are
// appended whole.
QStringList buildArguments(const QString &commandLine,
                           const QHash<QString, QString> &substitutions = {},
                           const QStringList &extraArguments = {});

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts argv[0] with the rest as arguments, detached from us. Returns a
    // LaunchResult number: >= 32 when the program started.
    virtual int launch(const QStringList &argv) = 0;
    // The command the desktop opens this file with: the associated
    // application's argv with the path in the place its entry asks for, as
    // one argument. Empty when the desktop knows no application for it.
    virtual QStringList associatedCommand(const QString &filePath) = 0;
};

// The terminal part of a command line that runs a program inside a
// terminal ("xterm -e telnet %host%" gives "xterm", "-e"): the words before
// the telnet program, else up to the terminal's last run-this option ("-e",
// "-x", "--", ...). The desktop's own terminal ("x-terminal-emulator", "-e")
// when the line names none.
QStringList terminalPrefix(const QString &commandLine);

class SystemLauncher : public ProgramLauncher {
public:
    int launch(const QStringList &argv) override;
    // An application whose desktop entry says Terminal=true runs inside the
    // terminal that terminalCommand names (see terminalPrefix).
    QStringList associatedCommand(const QString &filePath) override;
    void setTerminalCommand(std::function<QString()> terminalCommand) { m_terminalCommand = std::move(terminalCommand); }

private:
    std::function<QString()> m_terminalCommand;
};

// What of a desktop entry the command line needs besides its Exec line.
struct DesktopEntryFacts {
    QString name;          // for %c
    QString icon;          // for %i
    QString location;      // the entry's own file, for %k
};

// An Exec line (its string escapes already undone) as argv for one file:
// %f %F %u %U become the path as one argument, %i "--icon" and the icon
// (nothing without one), %c the name, %k the location, %% a percent; the
// deprecated and unknown codes go. An entry that names no file code gets the
// path as its last argument, since a viewer without its file is no use.
QStringList desktopExecArguments(const QString &exec, const QString &filePath, const DesktopEntryFacts &facts);
