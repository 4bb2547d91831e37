#include "platform/launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif

QStringList splitCommandLine(const QString &commandLine)
{
    QStringList arguments;
    QString current;
    // An argument exists once any of its characters, or a pair of quotes,
    // was seen: "" must give an empty argument, not nothing.
    bool inArgument = false;
    enum { Plain, Double, Single } quote = Plain;

    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine.at(i);
        switch (quote) {
        case Single:
            if (c == u'\'')
                quote = Plain;
            else
                current += c;
            break;
        case Double:
            if (c == u'"') {
                quote = Plain;
            } else if (c == u'\\' && i + 1 < commandLine.size()
                       && (commandLine.at(i + 1) == u'"' || commandLine.at(i + 1) == u'\\')) {
                current += commandLine.at(++i);
            } else {
                current += c;
            }
            break;
        case Plain:
            if (c == u' ' || c == u'\t') {
                if (inArgument) {
                    arguments.append(current);
                    current.clear();
                    inArgument = false;
                }
            } else if (c == u'"') {
                quote = Double;
                inArgument = true;
            } else if (c == u'\'') {
                quote = Single;
                inArgument = true;
            } else if (c == u'\\' && i + 1 < commandLine.size()) {
                current += commandLine.at(++i);
                inArgument = true;
            } else {
                current += c;
                inArgument = true;
            }
            break;
        }
    }
    // An unclosed quote runs to the end of the line rather than losing text.
    if (inArgument)
        arguments.append(current);
    return arguments;
}

QString quoteCommandWord(const QString &word)
{
    const auto special = [](QChar c) { return c == u' ' || c == u'\t' || c == u'"' || c == u'\'' || c == u'\\'; };
    if (!word.isEmpty() && std::none_of(word.begin(), word.end(), special))
        return word;
    // Single quotes take everything literally; only a word that holds one
    // needs double quotes, where the quote and the backslash are escaped.
    if (!word.contains(u'\''))
        return u'\'' + word + u'\'';
    QString quoted = QStringLiteral("\"");
    for (QChar c : word) {
        if (c == u'"' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

// One left-to-right pass, so a value that happens to contain another
// placeholder (a host named "%port%") is copied, never expanded again.
static QString substitute(const QString &argument, const QHash<QString, QString> &substitutions)
{
    if (substitutions.isEmpty())
        return argument;
    QString result;
    qsizetype i = 0;
    while (i < argument.size()) {
        const QString *bestKey = nullptr;
        for (auto it = substitutions.cbegin(); it != substitutions.cend(); ++it) {
            const QString &key = it.key();
            if (!key.isEmpty() && (!bestKey || key.size() > bestKey->size())
                && QStringView(argument).mid(i).startsWith(key))
                bestKey = &it.key();
        }
        if (bestKey) {
            result += substitutions.value(*bestKey);
            i += bestKey->size();
        } else {
            result += argument.at(i++);
        }
    }
    return result;
}

QStringList buildArguments(const QString &commandLine, const QHash<QString, QString> &substitutions,
                           const QStringList &extraArguments)
{
    QStringList arguments;
    for (const QString &argument : splitCommandLine(commandLine))
        arguments.append(substitute(argument, substitutions));
    arguments.append(extraArguments);
    return arguments;
}

QString launchResultText(int result)
{
    switch (result) {
    case 0: return QCoreApplication::translate("Launcher", "Your system is out of memory, or the executable was corrupt");
    case 2: return QCoreApplication::translate("Launcher", "The file was not found");
    case 3: return QCoreApplication::translate("Launcher", "The path was not found");
    case 5: return QCoreApplication::translate("Launcher", "There was a sharing or network protection error");
    case 6: return QCoreApplication::translate("Launcher", "The library required separate data segments for each task");
    case 8: return QCoreApplication::translate("Launcher", "There wasn't enough memory to start the application");
    case 10: return QCoreApplication::translate("Launcher", "Wrong version of Windows!");
    case 11: return QCoreApplication::translate("Launcher", "Either it's not a Windows program, or there is an error in the .EXE file");
    case 12: return QCoreApplication::translate("Launcher", "This application is designed for a different operating system");
    case 13: return QCoreApplication::translate("Launcher", "This is an MS-DOS 4.0 application!");
    case 14: return QCoreApplication::translate("Launcher", "We don't know what kind of executable file that is");
    case 15: return QCoreApplication::translate("Launcher", "This application is real-mode (earlier version of Windows)");
    case 16: return QCoreApplication::translate("Launcher", "You can only run ONE instance of that particular program");
    case 19: return QCoreApplication::translate("Launcher", "This application must be decompressed before it is executed");
    case 20: return QCoreApplication::translate("Launcher", "One of this application's DLLs was corrupt");
    case 21: return QCoreApplication::translate("Launcher", "This application requires 32-bit Microsoft Windows");
    default: return {};
    }
}

namespace {

// Everything the child processes need, built before fork: after fork in a
// threaded program only async-signal-safe calls are allowed, so the child
// must not allocate.
struct PreparedExec {
    std::vector<std::string> argumentStorage;
    std::vector<char *> argv;
    std::vector<std::string> candidates; // full paths to try, in order
};

PreparedExec prepare(const QStringList &arguments)
{
    PreparedExec prepared;
    for (const QString &argument : arguments)
        prepared.argumentStorage.push_back(QFile::encodeName(argument).toStdString());
    for (std::string &argument : prepared.argumentStorage)
        prepared.argv.push_back(argument.data());
    prepared.argv.push_back(nullptr);

    const std::string &program = prepared.argumentStorage.front();
    if (program.find('/') != std::string::npos) {
        prepared.candidates.push_back(program);
        return prepared;
    }
    QByteArray path = qgetenv("PATH");
    if (path.isNull())
        path = "/usr/local/bin:/usr/bin:/bin";
    for (const QByteArray &directory : path.split(':')) {
        // An empty entry means the current directory, as in every shell.
        const std::string prefix = directory.isEmpty() ? std::string(".") : directory.toStdString();
        prepared.candidates.push_back(prefix + "/" + program);
    }
    return prepared;
}

// Runs in the grandchild: returns only when no candidate could be executed,
// with the errno worth reporting (a permission problem outranks "not here").
int execCandidates(PreparedExec &prepared)
{
    int reported = ENOENT;
    for (std::string &candidate : prepared.candidates) {
        execv(candidate.c_str(), prepared.argv.data());
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            continue;
        }
        if (error == EACCES) {
            reported = EACCES;
            continue;
        }
        return error;
    }
    return reported;
}

void writeErrno(int fd, int error)
{
    ssize_t written;
    do {
        written = write(fd, &error, sizeof error);
    } while (written < 0 && errno == EINTR);
}

bool directoryExists(const std::string &programPath)
{
    const auto slash = programPath.rfind('/');
    const std::string directory = slash == 0 ? std::string("/") : programPath.substr(0, slash);
    struct stat info;
    return stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int resultForErrno(int error, const std::string &program)
{
    const bool givenWithPath = program.find('/') != std::string::npos;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        if (givenWithPath && !directoryExists(program))
            return LaunchResult::PathNotFound;
        return LaunchResult::FileNotFound;
    case ELOOP:
    case ENAMETOOLONG:
        return LaunchResult::PathNotFound;
    case EACCES:
    case EPERM:
    case ETXTBSY:
        return LaunchResult::Protection;
    case ENOMEM:
    case E2BIG:
    case EAGAIN:
        return LaunchResult::NoMemory;
    case ENOEXEC:
        return LaunchResult::BadFormat;
    default:
        return LaunchResult::OutOfMemory;
    }
}

[[noreturn]] void runGrandchild(PreparedExec &prepared, int errorPipe)
{
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0 && devNull != STDIN_FILENO) {
        dup2(devNull, STDIN_FILENO);
        close(devNull);
    }
    // The program is not ours: give it default signal handling and none of
    // our descriptors (the error pipe closes by itself when exec succeeds).
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &defaultAction, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
#ifdef CLOSE_RANGE_CLOEXEC
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
#endif
    writeErrno(errorPipe, execCandidates(prepared));
    _exit(127);
}

} // namespace

int SystemLauncher::launch(const QStringList &argv)
{
    if (argv.isEmpty() || argv.first().isEmpty())
        return LaunchResult::FileNotFound;
    PreparedExec prepared = prepare(argv);

    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0)
        return resultForErrno(errno, {});

    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(errorPipe[0]);
        close(errorPipe[1]);
        return resultForErrno(error, {});
    }
    if (child == 0) {
        // The intermediate child leaves at once so the program is adopted
        // by init and never becomes our zombie.
        close(errorPipe[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild < 0)
            writeErrno(errorPipe[1], errno);
        if (grandchild == 0)
            runGrandchild(prepared, errorPipe[1]);
        _exit(0);
    }

    close(errorPipe[1]);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do {
        got = read(errorPipe[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(errorPipe[0]);

    if (got == sizeof error)
        return resultForErrno(error, prepared.argumentStorage.front());
    return LaunchResult::Success;
}

namespace {

constexpr int helperTimeoutMs = 3000;

QByteArray runHelper(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(helperTimeoutMs))
        return {};
    if (!process.waitForFinished(helperTimeoutMs)) {
        process.kill();
        process.waitForFinished(helperTimeoutMs);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().trimmed();
}

QStringList applicationDirectories()
{
    QStringList directories;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    directories.append(dataHome + QStringLiteral("/applications"));
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString &directory : dataDirs.split(u':', Qt::SkipEmptyParts))
        directories.append(directory + QStringLiteral("/applications"));
    return directories;
}

// A desktop id such as "kde-foo.desktop" may live as kde/foo.desktop.
QString findDesktopFile(const QString &desktopId)
{
    if (desktopId.contains(u'/') || desktopId.startsWith(u'.'))
        return {};
    QStringList relativeNames{desktopId};
    for (qsizetype dash = desktopId.indexOf(u'-'); dash > 0; dash = desktopId.indexOf(u'-', dash + 1)) {
        QString nested = desktopId;
        nested[dash] = u'/';
        relativeNames.append(nested);
    }
    for (const QString &directory : applicationDirectories()) {
        for (const QString &name : relativeNames) {
            const QString candidate = directory + u'/' + name;
            if (QFileInfo(candidate).isFile())
                return candidate;
        }
    }
    return {};
}

struct DesktopEntry {
    QString exec;
    DesktopEntryFacts facts;
    bool terminal = false;
};

// The string escapes of a desktop entry's values.
QString unescapeValue(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out += u' '; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        case '\\': out += u'\\'; break;
        // Not a string escape: left for the Exec quoting rules.
        default: out += c; out += next; break;
        }
    }
    return out;
}

DesktopEntry readDesktopEntry(const QString &desktopFile)
{
    DesktopEntry entry;
    entry.facts.location = desktopFile;
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly))
        return entry;
    bool inMainGroup = false;
    // An entry is a few kilobytes; a huge file is not one.
    for (int lines = 0; !file.atEnd() && lines < 10000; ++lines) {
        const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals <= 0)
            continue;
        const QStringView key = QStringView(line).left(equals).trimmed();
        const QString value = unescapeValue(QStringView(line).mid(equals + 1).trimmed());
        if (key == QStringLiteral("Exec") && entry.exec.isEmpty())
            entry.exec = value;
        else if (key == QStringLiteral("Name") && entry.facts.name.isEmpty())
            entry.facts.name = value;
        else if (key == QStringLiteral("Icon") && entry.facts.icon.isEmpty())
            entry.facts.icon = value;
        else if (key == QStringLiteral("Terminal"))
            entry.terminal = value == QStringLiteral("true");
    }
    return entry;
}

// The Exec line's words: blanks separate outside double quotes; inside them
// a backslash takes the next character as it is.
QStringList execWords(const QString &exec, QList<bool> *quoted)
{
    QStringList words;
    QString current;
    bool inWord = false, inQuotes = false, wasQuoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == u'"')
                inQuotes = false;
            else if (c == u'\\' && i + 1 < exec.size())
                current += exec.at(++i);
            else
                current += c;
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inWord) {
                words.append(current);
                quoted->append(wasQuoted);
                current.clear();
                inWord = wasQuoted = false;
            }
        } else if (c == u'"') {
            inQuotes = inWord = wasQuoted = true;
        } else if (c == u'\\' && i + 1 < exec.size()) {
            current += exec.at(++i);
            inWord = true;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.append(current);
        quoted->append(wasQuoted);
    }
    return words;
}

} // namespace

QStringList desktopExecArguments(const QString &exec, const QString &filePath, const DesktopEntryFacts &facts)
{
    QList<bool> quoted;
    const QStringList words = execWords(exec, &quoted);
    QStringList arguments;
    bool filePlaced = false;
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString &word = words.at(w);
        if (!quoted.at(w) && word == QStringLiteral("%i")) {
            if (!facts.icon.isEmpty())
                arguments << QStringLiteral("--icon") << facts.icon;
            continue;
        }
        QString expanded;
        bool hadCode = false;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word.at(i) != u'%' || i + 1 == word.size()) {
                expanded += word.at(i);
                continue;
            }
            const QChar code = word.at(++i);
            if (code == u'%') {
                expanded += u'%';
                continue;
            }
            hadCode = true;
            switch (code.unicode()) {
            case 'f': case 'F': case 'u': case 'U':
                // One file, so the lists hold just it; a URL code may take
                // a local path.
                expanded += filePath;
                filePlaced = true;
                break;
            case 'c': expanded += facts.name; break;
            case 'k': expanded += facts.location; break;
            default: break;   // %i inside a word, the deprecated codes, unknown ones
            }
        }
        // The program is the entry's own: a downloaded file must never be it.
        if (w == 0 && hadCode)
            return {};
        // A word that was only codes standing for nothing is no argument.
        if (!expanded.isEmpty() || !hadCode)
            arguments.append(expanded);
    }
    if (arguments.isEmpty())
        return {};
    if (!filePlaced)
        arguments.append(filePath);
    return arguments;
}

namespace {

// The type and then what it is a kind of, as file managers look it up; raw
// bytes are a kind every binary type belongs to, so a program registered for
// those is no viewer of this file.
QStringList mimeTypesToTry(const QString &filePath)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(filePath);
    if (!type.isValid())
        return {};
    QStringList names{type.name()};
    for (const QString &ancestor : type.allAncestors()) {
        if (ancestor != QStringLiteral("application/octet-stream") && !names.contains(ancestor))
            names.append(ancestor);
    }
    return names;
}

} // namespace

QStringList terminalPrefix(const QString &commandLine)
{
    const QStringList words = splitCommandLine(commandLine);
    const auto isTelnet = [](const QString &word) {
        return word.mid(word.lastIndexOf(u'/') + 1).contains(QStringLiteral("telnet"), Qt::CaseInsensitive);
    };
    qsizetype end = -1;
    if (!words.isEmpty() && !isTelnet(words.first())) {
        for (qsizetype i = 1; i < words.size() && end < 0; ++i)
            if (isTelnet(words.at(i)))
                end = i;
        if (end < 0) {
            static const QStringList runOptions{QStringLiteral("-e"), QStringLiteral("-x"), QStringLiteral("--"),
                                                QStringLiteral("--command"), QStringLiteral("--execute")};
            for (qsizetype i = words.size() - 1; i > 0 && end < 0; --i)
                if (runOptions.contains(words.at(i)))
                    end = i + 1;
        }
    }
    if (end <= 0)
        return {QStringLiteral("x-terminal-emulator"), QStringLiteral("-e")};
    return words.mid(0, end);
}

QStringList SystemLauncher::associatedCommand(const QString &filePath)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    for (const QString &mimeType : mimeTypesToTry(filePath)) {
        const QByteArray desktopIds = runHelper(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
        for (const QByteArray &id : desktopIds.split(';')) {
            const QString desktopFile = findDesktopFile(QString::fromUtf8(id.trimmed()));
            if (desktopFile.isEmpty())
                continue;
            const DesktopEntry entry = readDesktopEntry(desktopFile);
            const QStringList command = desktopExecArguments(entry.exec, filePath, entry.facts);
            if (command.isEmpty())
                continue;
            // A program for a terminal started without one shows nothing.
            if (entry.terminal)
                return terminalPrefix(m_terminalCommand ? m_terminalCommand() : QString()) + command;
            return command;
        }
    }
    return {};
}
