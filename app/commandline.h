#pragma once
// What the program was asked to do, read once from its arguments: by main()
// to choose between a window, a dump and a printed answer, and by the
// application object for the rest.
#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/textencoding.h"

class FileLocator;

// Its texts are looked up through the application object, which holds the
// translations: main() makes one for the moment of printing them.
struct CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    enum class Action { Window, Dump, Help, Version };

    // arguments as the program got them, its name first. Never fails:
    // a mistake leaves error set and the rest read as well as it could be.
    static CommandLine parse(const QStringList &arguments);

    Action action = Action::Window;
    // "-IDIR"; present but empty for "-I" written apart from its directory.
    std::optional<QString> configDir;
    bool iconic = false;
    // The first argument holding a gopher URL, for the first window.
    QByteArray startUrl;
    // Every argument holding a gopher URL, in order, startUrl first; at most
    // MaxUrls of them.
    QList<QByteArray> urls;
    // The gopher URLs beyond MaxUrls, which are not opened.
    int urlsLeftOut = 0;
    // "--new-instance": run on its own even when a window of this user and
    // configuration directory is open already.
    bool newInstance = false;
    QByteArray dumpUrl;
    // "--accept-certificate": the fingerprint a dump trusts, normalised.
    QByteArray acceptCertificate;
    // "--timeout": how long a dump may starve; 0 waits for ever.
    int timeoutSeconds = DefaultTimeoutSeconds;
    // "--encoding": titles and texts of the dump read from it and printed as
    // UTF-8; none prints the bytes as they came.
    std::optional<TextEncoding> dumpEncoding;
    // Unknown options, missing values; empty when the arguments were sound.
    QString error;
    // Options nobody here knows; before the window's application object has
    // taken its own out, they may still be Qt's (-platform, -style, ...).
    QStringList unknownOptions;
    QString programName = QStringLiteral("tarnwick");

    static constexpr int DefaultTimeoutSeconds = 60;
    static constexpr int MaxTimeoutSeconds = 86400;
    static constexpr int MaxUrls = 256;
    // The exit status after a mistake, as usage errors have it on Linux.
    static constexpr int UsageStatus = 2;

    QString helpText() const;
    static QString versionText();
    // The error as printed: the program's name first and a pointer to --help.
    QString errorText() const;
    // How many URLs were not opened, as the status line says it; empty when
    // none was left out.
    QString leftOutText() const { return leftOutText(urlsLeftOut); }
    static QString leftOutText(int count);

    // The option wins over TWK_CONFIG; with neither the locator keeps none.
    void chooseConfigDir(FileLocator &locator) const;
    // Where the certificates trusted always are kept: in the configuration
    // folder the option or TWK_CONFIG names, else in the user's.
    static QString trustFilePath(const FileLocator &locator);
    // The directory chooseConfigDir() would give the locator; empty for none.
    QString chosenConfigDir() const;
};
