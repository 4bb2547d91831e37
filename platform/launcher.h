#pragma once
// Starting programs without a shell, with results numbered the way the
// viewer and terminal messages expect them (32 and above is success).
#include <QHash>
#include <QString>
#include <QStringList>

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
    // The program the desktop associates with this file ("" when none).
    virtual QString associatedProgram(const QString &filePath) = 0;
};

class SystemLauncher : public ProgramLauncher {
public:
    int launch(const QStringList &argv) override;
    QString associatedProgram(const QString &filePath) override;
};
