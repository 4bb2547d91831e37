#pragma once
// Finds the program's configuration files (settings, help, view and
// language tables) by trying a fixed list of directories in order.
#include <QString>
#include <QStringList>
#include <functional>

class FileLocator {
public:
    // The three directories the search starts from. The configuration home
    // stands for the system directory of the first platform: the user's own
    // configuration directory, where a new settings file is created.
    struct Places {
        QString executablePath;   // the program's full file name
        QString currentDir;
        QString configHome;
    };

    // Fills its places from the running program on the first locate().
    FileLocator();
    // Fixed places and search path, for tests.
    FileLocator(const Places &places, const QStringList &searchPath);

    // The directory of TWK_CONFIG or "-I"; empty when neither was given.
    void setConfigDir(const QString &dir) { m_configDir = dir; }
    QString configDir() const { return m_configDir; }

    // Called with the message when none of the three places is known.
    void setComplaint(std::function<void(const QString &)> complain) { m_complain = std::move(complain); }

    // The first candidate that exists; when none does, the executable's
    // directory + name. Empty when no place is known.
    QString locate(const QString &name);
    // As locate(), but a file that exists nowhere is to be created in the
    // configuration directory the user named, else in the configuration
    // home (made if missing): the program's own directory is usually not
    // writable.
    QString locateWritable(const QString &name);
    // As locateWritable(), but what the program ships in its installed data
    // directory is not the user's file: read it as a default, never write
    // it (see shippedFile()).
    QString locateUserFile(const QString &name);
    // The copy of a file the program ships, when there is one.
    QString shippedFile(const QString &name);

    // A directory joined with a file name. A directory that does not exist
    // or is a regular file loses its last component first; one without any
    // '/' gives an empty path.
    static QString join(const QString &dir, const QString &name);

    // The configuration home of this user: $XDG_CONFIG_HOME/tarnwick, else
    // ~/.config/tarnwick.
    static QString userConfigHome();

    static QString noPlacesMessage();

    // Where an installed program keeps its data: PREFIX/share/tarnwick/ for
    // PREFIX/bin/tarnwick. Searched right after the executable's own
    // directory, which is where a program run from its build tree has it.
    static QString installedDataDir(const QString &executablePath);

    const Places &places();

private:
    QString find(const QString &name, bool *found, bool withShipped = true);
    QString locateForWriting(const QString &name, bool withShipped);

    Places m_places;
    QStringList m_searchPath;
    bool m_placesKnown = false;
    QString m_configDir;
    std::function<void(const QString &)> m_complain;
};
