#include "app/filelocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

FileLocator::FileLocator() = default;

FileLocator::FileLocator(const Places &places, const QStringList &searchPath)
    : m_places(places), m_searchPath(searchPath), m_placesKnown(true)
{
}

QString FileLocator::userConfigHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty())
        return xdg + QStringLiteral("/tarnwick");
    return QDir::homePath() + QStringLiteral("/.config/tarnwick");
}

QString FileLocator::noPlacesMessage()
{
    return QCoreApplication::translate(
        "FileLocator", "Can't find program path, current directory or\nWindows directory!\nYour system needs therapy.");
}

const FileLocator::Places &FileLocator::places()
{
    if (!m_placesKnown) {
        m_placesKnown = true;
        m_places.executablePath = QCoreApplication::applicationFilePath();
        m_places.currentDir = QDir::currentPath();
        m_places.configHome = userConfigHome();
        m_searchPath = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    }
    return m_places;
}

QString FileLocator::join(const QString &dir, const QString &name)
{
    if (dir.endsWith(QLatin1Char('/')))
        return dir + name;
    QString base = dir;
    const QFileInfo info(dir);
    if (!info.exists() || info.isFile()) {
        const qsizetype slash = dir.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return {};
        base = dir.left(slash);
    }
    return base + QLatin1Char('/') + name;
}

QString FileLocator::installedDataDir(const QString &executablePath)
{
    if (executablePath.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(executablePath).absolutePath() + QStringLiteral("/../share/tarnwick"))
           + QLatin1Char('/');
}

QString FileLocator::find(const QString &name, bool *found, bool withShipped)
{
    *found = false;
    const Places &p = places();
    if (p.executablePath.isEmpty() && p.currentDir.isEmpty() && p.configHome.isEmpty()) {
        if (m_complain)
            m_complain(noPlacesMessage());
        return {};
    }
    const auto exists = [](const QString &path) { return !path.isEmpty() && QFileInfo::exists(path); };
    for (const QString &dir : {m_configDir, p.currentDir, p.configHome, p.executablePath,
                               withShipped ? installedDataDir(p.executablePath) : QString()}) {
        const QString candidate = join(dir, name);
        if (exists(candidate)) {
            *found = true;
            return candidate;
        }
    }
    for (const QString &dir : m_searchPath) {
        const QString candidate = join(dir, name);
        if (exists(candidate)) {
            *found = true;
            return candidate;
        }
    }
    return join(p.executablePath, name);
}

QString FileLocator::locate(const QString &name)
{
    bool found = false;
    return find(name, &found);
}

QString FileLocator::locateWritable(const QString &name) { return locateForWriting(name, true); }

QString FileLocator::locateUserFile(const QString &name) { return locateForWriting(name, false); }

QString FileLocator::shippedFile(const QString &name)
{
    const QString dir = installedDataDir(places().executablePath);
    const QString path = dir.isEmpty() ? QString() : dir + name;
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

QString FileLocator::locateForWriting(const QString &name, bool withShipped)
{
    bool found = false;
    const QString path = find(name, &found, withShipped);
    if (found)
        return path;
    // A configuration directory the user named is where a new file goes;
    // otherwise the user's own configuration directory.
    if (!m_configDir.isEmpty() && QFileInfo(m_configDir).isDir())
        return join(m_configDir + QLatin1Char('/'), name);
    if (m_places.configHome.isEmpty())
        return path;
    QDir().mkpath(m_places.configHome);
    return join(m_places.configHome, name);
}
