#include <QApplication>
#include <QThread>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <optional>
#include <utility>

#include "app/appicon.h"
#include "app/apptranslations.h"
#include "app/commandline.h"
#include "app/dumprunner.h"
#include "app/filelocator.h"
#include "app/mainframe.h"
#include "app/quitsignals.h"
#include "app/singleinstance.h"
#include "app/tarnwickapp.h"
#include "core/bookmark.h"
#include "core/itemurl.h"
#include "printing/model/downloadedfiles.h"
#include "toolkit/deferredstyleicons.h"
#include "toolkit/iconfiles.h"
#include "toolkit/toolbarpictures.h"

// What a start takes from its command line travels whole.
static_assert(CommandLine::MaxUrls <= InstanceMessage::MaxUrls);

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

// Qt finds a text's translation only through an application object, and
// most of what a start prints is said before the program has one: a plain
// one (no display) lives for the moment of saying it, in the user's
// language. text is called while it lives.
template <class Text>
int printTranslated(FILE *to, int &argc, char **argv, Text text, int status)
{
    std::optional<QCoreApplication> core;
    if (!QCoreApplication::instance())
        core.emplace(argc, argv);
    const AppTranslations translations;
    return print(to, text(), status);
}

// Qt aborts with a note about platform plugins when it finds no display;
// a person gets a sentence and the way to work without one.
bool displayNamed(const QStringList &arguments)
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    for (const QString &argument : arguments.mid(1))
        if (argument == QLatin1String("-platform") || argument == QLatin1String("--platform")
            || argument.startsWith(QLatin1String("-platform=")) || argument.startsWith(QLatin1String("--platform=")))
            return true;
    return false;
}

QString noDisplayText(const QString &program)
{
    return QCoreApplication::translate(
               "Startup", "%1: Tarnwick needs a graphical display, and none is set (DISPLAY or WAYLAND_DISPLAY).\n"
                          "To print a Gopher directory or text without a window: %1 --dump gopher://host/1/path\n")
        .arg(program);
}

// Only what the first window would open travels: a URL it would ignore
// is ignored here too.
QList<QByteArray> openableUrls(const QList<QByteArray> &urls)
{
    QList<QByteArray> openable;
    for (const QByteArray &url : urls)
        if (InstanceMessage::urlAcceptable(url))
            openable.append(url);
    return openable;
}

// The exit status when a running program took over; nothing when this
// start is to run itself.
std::optional<int> handOff(const CommandLine &line, const QString &socket, const QList<QByteArray> &urls,
                           SingleInstance::HandOff *result, int &argc, char **argv)
{
    *result = SingleInstance::handOff(socket, urls, 5000, line.urlsLeftOut);
    switch (*result) {
    case SingleInstance::HandOff::Delivered:
        return 0;
    case SingleInstance::HandOff::Refused:
        return printTranslated(stderr, argc, argv, [&] {
            return QCoreApplication::translate("Startup", "%1: the running Tarnwick refused to open the URLs.\n")
                .arg(line.programName);
        }, 1);
    case SingleInstance::HandOff::NoAnswer:
        printTranslated(stderr, argc, argv, [&] {
            return QCoreApplication::translate("Startup", "%1: the running Tarnwick does not answer; starting another one.\n")
                .arg(line.programName);
        }, 0);
        return std::nullopt;
    case SingleInstance::HandOff::NotRunning:
        return std::nullopt;
    }
    return std::nullopt;
}

// The downloads of a program that ends without returning from main: the
// toolkit ends the process when its display goes away.
CDownloadedFiles *g_filesAtExit = nullptr;

void removeMarkedFilesAtExit()
{
    if (CDownloadedFiles *files = std::exchange(g_filesAtExit, nullptr))
        files->removeMarkedFiles();
}

// Set while the program runs; cleared before the application object
// deletes the files itself.
struct FilesAtExit {
    explicit FilesAtExit(CDownloadedFiles *files)
    {
        g_filesAtExit = files;
        std::atexit(removeMarkedFilesAtExit);
    }
    ~FilesAtExit() { g_filesAtExit = nullptr; }
};
}

int main(int argc, char *argv[])
{
    ignoreFileSizeSignal();
    // Read before any application object: help, version and a dump need no
    // desktop at all.
    const QStringList rawArguments = argumentsOf(argc, argv);
    const CommandLine line = CommandLine::parse(rawArguments);
    switch (line.action) {
    case CommandLine::Action::Help:
        return printTranslated(stdout, argc, argv, [&] { return line.helpText(); }, 0);
    case CommandLine::Action::Version:
        return print(stdout, CommandLine::versionText(), 0);
    case CommandLine::Action::Dump: {
        if (!line.error.isEmpty())
            return printTranslated(stderr, argc, argv, [&] { return CommandLine::parse(rawArguments).errorText(); },
                                   CommandLine::UsageStatus);
        QCoreApplication core(argc, argv);
        const AppTranslations translations;
        FileLocator locator;
        line.chooseConfigDir(locator);
        return DumpRunner::run(line.dumpUrl, locator.locate(QStringLiteral("tarnwick.ini")), line.timeoutSeconds,
                               line.dumpEncoding, {CommandLine::trustFilePath(locator), line.acceptCertificate});
    }
    case CommandLine::Action::Window:
        // The line is read again for its error while the translations are
        // there: its texts were looked up before.
        if (!line.error.isEmpty() && line.unknownOptions.isEmpty())
            return printTranslated(stderr, argc, argv, [&] { return CommandLine::parse(rawArguments).errorText(); },
                                   CommandLine::UsageStatus);
        // Said before the hand-off, which may end this start.
        if (line.urlsLeftOut > 0)
            printTranslated(stderr, argc, argv, [&] {
                return QStringLiteral("%1: %2.\n").arg(line.programName, line.leftOutText());
            }, 0);
        break;
    }

    // A running program of this user and configuration takes the URLs. It
    // is asked before the display is opened, so a second start costs a
    // moment, unless options Qt may own still need Qt to judge them.
    const QString socket = line.newInstance ? QString() : SingleInstance::socketPath(line.chosenConfigDir());
    const QList<QByteArray> urls = openableUrls(line.urls);
    std::optional<SingleInstance::HandOff> handedOff;
    if (!socket.isEmpty() && line.unknownOptions.isEmpty()) {
        SingleInstance::HandOff result;
        if (const std::optional<int> status = handOff(line, socket, urls, &result, argc, argv))
            return *status;
        handedOff = result;
    }

    if (!displayNamed(rawArguments))
        return printTranslated(stderr, argc, argv, [&] { return noDisplayText(line.programName); }, 1);
    QApplication qapp(argc, argv);
    // Decoded on a thread of their own while the rest of the start goes on:
    // the window icon is asked for when the main window is made, and the
    // tool bar's pictures before that.
    IconFiles::readAhead(AppIcon::windowIconFiles() + ToolbarPictures::pictureFiles());
    QApplication::setStyle(new DeferredStyleIcons(QApplication::style()->name()));
    // Qt has taken its own options (-platform, -style, ...) out by now, so
    // only what is left can be a mistake.
    const QStringList arguments = QCoreApplication::arguments();
    if (!CommandLine::parse(arguments).error.isEmpty())
        return printTranslated(stderr, argc, argv, [&] { return CommandLine::parse(arguments).errorText(); },
                               CommandLine::UsageStatus);
    if (!socket.isEmpty() && !handedOff) {
        SingleInstance::HandOff result;
        if (const std::optional<int> status = handOff(line, socket, urls, &result, argc, argv))
            return *status;
        handedOff = result;
    }
    QApplication::setWindowIcon(AppIcon::icon());
    QGuiApplication::setDesktopFileName(QStringLiteral(TARNWICK_APP_ID));

    InstanceServer server;
    if (!socket.isEmpty() && !server.listen(socket) && handedOff == SingleInstance::HandOff::NotRunning) {
        // Another start holds the name without listening yet: it is a
        // moment away from it.
        for (int attempt = 0; attempt < 20; ++attempt) {
            QThread::msleep(100);
            SingleInstance::HandOff result;
            if (const std::optional<int> status = handOff(line, socket, urls, &result, argc, argv))
                return *status;
            if (result != SingleInstance::HandOff::NotRunning)
                break;
        }
    }

    CTarnwickApp app(arguments);
    // A signal ends the program as Quit does, also while the first window
    // is still being opened.
    QuitSignals quitSignals;
    std::optional<int> quitStatus;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &qapp, [&](int signalNumber) {
        quitStatus = 128 + signalNumber;
        QCoreApplication::exit(*quitStatus);
    });
    // The server listens from before the first window, whose start may
    // wait in the Home Gopher Server(s) dialog; what arrives meanwhile
    // opens once the program is up.
    bool started = false;
    QList<QByteArray> waiting;
    int waitingLeftOut = 0;
    QObject::connect(&server, &InstanceServer::openRequested, &server, [&](const QList<QByteArray> &handed, int leftOut) {
        if (started) {
            app.openHandedUrls(handed, leftOut);
        } else {
            // Bounded while nothing opens; what does not fit is counted.
            const qsizetype room = qMax<qsizetype>(0, InstanceMessage::MaxUrls * InstanceServer::MaxConnections - waiting.size());
            waiting += handed.mid(0, room);
            const qint64 dropped = qint64(leftOut) + qMax<qsizetype>(0, handed.size() - room);
            waitingLeftOut = int(qMin<qint64>(waitingLeftOut + dropped, std::numeric_limits<int>::max()));
        }
    });
    if (!app.initInstance())
        return quitStatus.value_or(1);
    const FilesAtExit filesAtExit(app.downloadedFiles());
    if (quitStatus)
        return *quitStatus;
    started = true;
    // The first window took the first URL; the others open beside it.
    const QList<QByteArray> more = urls.mid(urls.isEmpty() || urls.first() != line.startUrl ? 0 : 1) + waiting;
    if (!more.isEmpty() || waitingLeftOut > 0)
        app.openHandedUrls(more, waitingLeftOut);
    return qapp.exec();
}
