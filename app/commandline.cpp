#include "app/commandline.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "app/filelocator.h"
#include "app/dumpwatchdog.h"
#include "platform/truststore.h"
#include "core/bookmark.h"
#include "core/commandids.h"
#include "core/itemurl.h"
#include "resources/stringtable.h"

namespace {
// QCommandLineParser cannot take a value glued to a one-letter option, and
// "-I" is only ever written that way: it is taken out first. The first one
// counts, and nothing after "--" is an option.
QStringList takeConfigOption(const QStringList &arguments, std::optional<QString> &dir)
{
    QStringList rest;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (i > 0 && !optionsEnded && argument == QLatin1String("--"))
            optionsEnded = true;
        if (i > 0 && !optionsEnded && argument.startsWith(QLatin1String("-I"))) {
            if (!dir)
                dir = argument.mid(2);
            continue;
        }
        rest.append(argument);
    }
    return rest;
}

bool holdsGopherUrl(const QString &argument)
{
    return argument.contains(QLatin1String("gopher://"), Qt::CaseInsensitive)
           || argument.contains(QLatin1String("gophers://"), Qt::CaseInsensitive);
}
}

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine line;
    if (!arguments.isEmpty() && !arguments.first().isEmpty())
        line.programName = QFileInfo(arguments.first()).fileName();
    QStringList rest = takeConfigOption(arguments, line.configDir);
    if (rest.isEmpty())
        rest.append(line.programName);

    QCommandLineParser parser;
    // "-iconic" is a word after one dash, as X programs write their options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption iconic(QStringLiteral("iconic"));
    const QCommandLineOption dump(QStringLiteral("dump"), QString(), QStringLiteral("URL"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), QString(), QStringLiteral("SECONDS"));
    const QCommandLineOption newInstance(QStringLiteral("new-instance"));
    const QCommandLineOption encoding(QStringLiteral("encoding"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption acceptCertificate(QStringLiteral("accept-certificate"), QString(),
                                               QStringLiteral("SHA256:HEX"));
    parser.addOptions({help, version, iconic, dump, timeout, newInstance, encoding, acceptCertificate});
    if (!parser.parse(rest))
        line.error = parser.errorText();
    line.unknownOptions = parser.unknownOptionNames();

    line.iconic = parser.isSet(iconic);
    line.newInstance = parser.isSet(newInstance);
    for (const QString &argument : parser.positionalArguments()) {
        if (!holdsGopherUrl(argument))
            continue;
        // Said at once, before any window opens: a refused address would
        // otherwise only show as the home server opening instead.
        CBookmark item;
        if (QString problem; !parseUrl(argument.toLocal8Bit(), item, &problem)) {
            if (line.error.isEmpty())
                line.error = tr("'%1' is not a Gopher address. %2").arg(argument, problem);
            continue;
        }
        if (line.urls.size() < MaxUrls)
            line.urls.append(argument.toLocal8Bit());
        else
            ++line.urlsLeftOut;
    }
    if (!line.urls.isEmpty())
        line.startUrl = line.urls.first();
    if (parser.isSet(dump)) {
        line.action = Action::Dump;
        line.dumpUrl = parser.value(dump).toLocal8Bit();
    }
    if (parser.isSet(timeout) && line.error.isEmpty()) {
        bool ok = false;
        const int seconds = parser.value(timeout).toInt(&ok);
        if (!ok || seconds < 0 || seconds > MaxTimeoutSeconds)
            line.error = tr("--timeout takes a whole number of seconds from 0 to %1, not '%2'.")
                             .arg(MaxTimeoutSeconds)
                             .arg(parser.value(timeout));
        else if (line.action != Action::Dump)
            line.error = tr("--timeout is for --dump only: a window waits until you cancel it.");
        else
            line.timeoutSeconds = seconds;
    }
    if (parser.isSet(encoding) && line.error.isEmpty()) {
        const QString name = parser.value(encoding);
        QStringList known;
        for (const TextEncoding &choice : TextEncoding::choices()) {
            if (choice.isAvailable())
                known.append(choice.name());
        }
        if (line.action != Action::Dump)
            line.error = tr("--encoding is for --dump only: a window takes View > Encoding.");
        else if (!(line.dumpEncoding = TextEncoding::fromName(name)))
            line.error = tr("--encoding takes one of %1, not '%2'.").arg(known.join(QStringLiteral(", ")), name);
    }
    if (parser.isSet(acceptCertificate) && line.error.isEmpty()) {
        line.acceptCertificate = TrustStore::normalFingerprint(parser.value(acceptCertificate).toLatin1());
        if (line.acceptCertificate.isEmpty())
            line.error = tr("--accept-certificate takes SHA256: and 64 hex digits, not '%1'.")
                             .arg(parser.value(acceptCertificate));
        else if (line.action != Action::Dump)
            line.error = tr("--accept-certificate is for --dump only: a window asks about the certificate.");
    }
    // Asking for help is never a mistake, whatever else was typed.
    if (parser.isSet(version))
        line.action = Action::Version;
    if (parser.isSet(help))
        line.action = Action::Help;
    return line;
}

QString CommandLine::helpText() const
{
    //: Option names, URL and value placeholders stay as they are; keep the columns.
    return tr("Usage: %1 [-IDIR] [-iconic] [--new-instance] [gopher://URL...]\n"
              "       %1 [-IDIR] --dump gopher://URL [--timeout SECONDS] [--encoding NAME]\n"
              "       %1 [-IDIR] --dump gophers://URL [--accept-certificate SHA256:HEX]\n"
              "A client for Gopher and Gopher+ servers. Without a URL the first window\n"
              "shows your home server. While Tarnwick runs, starting it again with URLs\n"
              "opens them as new windows of the running program.\n"
              "\n"
              "  -IDIR              look for tarnwick.ini and the other files in DIR first\n"
              "                     (written together, without a blank; wins over TWK_CONFIG)\n"
              "  -iconic            start with the main window minimized\n"
              "  --new-instance     start a separate program even when one is running\n"
              "  --dump URL         print the directory or text document at URL on standard\n"
              "                     output and exit, without a window\n"
              "  --timeout SECONDS  with --dump: give up when nothing arrives for SECONDS,\n"
              "                     or when less than %2 bytes a second arrive over that\n"
              "                     time (default %3; 0 waits for ever)\n"
              "  --encoding NAME    with --dump: read titles and texts as NAME (CP437,\n"
              "                     UTF-8, Latin-1, windows-1252, Automatic, ...) and print\n"
              "                     them as UTF-8; without it the bytes go out as they came\n"
              "  --accept-certificate SHA256:HEX\n"
              "                     with --dump: trust the server's certificate with this\n"
              "                     fingerprint from now on, as the message about it says\n"
              "  -h, --help         show this help and exit\n"
              "  -v, --version      show the version and exit\n")
        .arg(programName)
        .arg(DumpWatchdog::MinimumRate)
        .arg(DefaultTimeoutSeconds);
}

QString CommandLine::versionText()
{
    return stringText(Str::AppName) + QLatin1Char('\n');
}

QString CommandLine::errorText() const
{
    return tr("%1: %2\nTry '%1 --help' for more information.\n").arg(programName, error);
}

QString CommandLine::leftOutText(int count)
{
    if (count <= 0)
        return {};
    if (count == 1)
        return tr("1 URL was left out: Tarnwick opens at most %1 at a time").arg(MaxUrls);
    return tr("%1 URLs were left out: Tarnwick opens at most %2 at a time").arg(count).arg(MaxUrls);
}

void CommandLine::chooseConfigDir(FileLocator &locator) const
{
    if (qEnvironmentVariableIsSet("TWK_CONFIG"))
        locator.setConfigDir(qEnvironmentVariable("TWK_CONFIG"));
    if (configDir)
        locator.setConfigDir(*configDir);
}

QString CommandLine::trustFilePath(const FileLocator &locator)
{
    const QString folder = locator.configDir().isEmpty() ? FileLocator::userConfigHome() : locator.configDir();
    return folder + QStringLiteral("/trusted-certificates");
}

QString CommandLine::chosenConfigDir() const
{
    if (configDir)
        return *configDir;
    return qEnvironmentVariable("TWK_CONFIG");
}
