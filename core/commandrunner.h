#pragma once
// Starting a viewer or terminal program for the user, with the failure
// message every such start shows.
#include <QHash>
#include <QString>
#include <QStringList>

class Services;

// Splits commandLine into the program and its arguments (no shell), fills
// the placeholders, appends extraArguments whole and starts it. A failure
// shows "Couldn't run " + shownCommand and the launcher's text; true when
// the program started.
bool runCommand(Services &services, const QString &commandLine, const QStringList &extraArguments,
                const QString &shownCommand, const QHash<QString, QString> &substitutions = {});
// The same for a command already in its arguments (the desktop's command
// for a file).
bool runArguments(Services &services, const QStringList &argv, const QString &shownCommand);
