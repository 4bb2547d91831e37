#include "core/commandrunner.h"

#include <QCoreApplication>

#include "core/services.h"
#include "platform/launcher.h"

bool runCommand(Services &services, const QString &commandLine, const QStringList &extraArguments,
                const QString &shownCommand, const QHash<QString, QString> &substitutions)
{
    return runArguments(services, buildArguments(commandLine, substitutions, extraArguments), shownCommand);
}

bool runArguments(Services &services, const QStringList &argv, const QString &shownCommand)
{
    const int result = argv.isEmpty() ? int(LaunchResult::FileNotFound) : services.launcher().launch(argv);
    if (result >= 32)
        return true;
    services.messageBox(QCoreApplication::translate("CommandRunner", "Couldn't run %1\n%2").arg(shownCommand, launchResultText(result)),
                        MsgIcon::Exclamation, MsgButtons::Ok, 0);
    return false;
}
