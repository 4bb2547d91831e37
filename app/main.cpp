#include <QApplication>
#include <cstdio>

#include "app/commandline.h"
#include "app/dumprunner.h"
#include "app/filelocator.h"
#include "app/tarnwickapp.h"

namespace {
QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int print(FILE *to, const QString &text, int status)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    return status;
}
}

int main(int argc, char *argv[])
{
    // Read before any application object: help, version and a dump need no
    // desktop at all.
    const CommandLine line = CommandLine::parse(argumentsOf(argc, argv));
    switch (line.action) {
    case CommandLine::Action::Help:
        return print(stdout, line.helpText(), 0);
    case CommandLine::Action::Version:
        return print(stdout, CommandLine::versionText(), 0);
    case CommandLine::Action::Dump: {
        if (!line.error.isEmpty())
            return print(stderr, line.errorText(), CommandLine::UsageStatus);
        QCoreApplication core(argc, argv);
        FileLocator locator;
        line.chooseConfigDir(locator);
        return DumpRunner::run(line.dumpUrl, locator.locate(QStringLiteral("tarnwick.ini")), line.timeoutSeconds);
    }
    case CommandLine::Action::Window:
        if (!line.error.isEmpty() && line.unknownOptions.isEmpty())
            return print(stderr, line.errorText(), CommandLine::UsageStatus);
        break;
    }
    QApplication qapp(argc, argv);
    // Qt has taken its own options (-platform, -style, ...) out by now, so
    // only what is left can be a mistake.
    const QStringList arguments = QCoreApplication::arguments();
    if (const CommandLine windowLine = CommandLine::parse(arguments); !windowLine.error.isEmpty())
        return print(stderr, windowLine.errorText(), CommandLine::UsageStatus);
    CTarnwickApp app(arguments);
    if (!app.initInstance())
        return 1;
    return qapp.exec();
}
