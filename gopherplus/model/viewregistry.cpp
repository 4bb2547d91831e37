#include "gopherplus/model/viewregistry.h"

#include <QCoreApplication>

#include "core/bookmark.h"
#include "core/services.h"
#include "gopherplus/model/configlines.h"
#include "gopherplus/model/viewfile.h"

CViewRegistry::CViewRegistry(Services &services, Locate locate, QString notFound)
    : m_services(services), m_locate(std::move(locate)), m_notFound(std::move(notFound))
{
    const Location where = m_locate ? m_locate() : Location{};
    m_path = where.path;
    m_found = where.found;
}

void CViewRegistry::setDialogs(EditDialog edit, RankDialog rank)
{
    m_editDialog = std::move(edit);
    m_rankDialog = std::move(rank);
}

QString CViewRegistry::notFoundMessage(const QStringList &places)
{
    QString text = QCoreApplication::translate("CViewRegistry", "Trying to load extended view information\n"
                                                                "from file '%1'\n\n"
                                                                "Looked in the following directories:\n")
                       .arg(QStringLiteral("extviews.cnf"));
    for (const QString &place : places)
        text += QLatin1Char('\t') + place + QLatin1Char('\n');
    return text + QLatin1Char('\n') + QCoreApplication::translate("CViewRegistry", "Please check your configuration and try again!");
}

bool CViewRegistry::load()
{
    if (!m_found && m_locate) {
        const Location where = m_locate();
        m_path = where.path;
        m_found = where.found;
    }
    if (!m_found) {
        m_services.messageBox(m_notFound, MsgIcon::None, MsgButtons::Ok, 0);
        return false;
    }
    const ConfigFileRead read = readConfigFile(m_path);
    if (read.error) {
        m_services.messageBox(QCoreApplication::translate("CViewRegistry", "Unable to open file containing view info: \n%1\n%2")
                                  .arg(m_path, configFileErrorText(read.error)),
                              MsgIcon::Exclamation, MsgButtons::Ok, 0);
        return false;
    }
    m_views.clear();
    for (const CViewInfo &record : parseViewFile(read.content))
        m_views[record.name] = std::make_unique<CViewInfo>(record);
    if (!m_views.empty()) {
        m_loaded = true;
        m_services.statusText(nullptr, QCoreApplication::translate("CViewRegistry", "Loaded %1 extended views from %2")
                                           .arg(m_views.size())
                                           .arg(m_path));
    }
    return true;
}

CViewInfo *CViewRegistry::find(const QByteArray &name)
{
    if (!m_loaded && !load())
        return nullptr;
    const auto it = m_views.find(CBookmark::asciiLower(name));
    return it == m_views.end() ? nullptr : it->second.get();
}

bool CViewRegistry::ensureView(const QByteArray &name, char type)
{
    if (!m_loaded && !load())
        return false;
    const QByteArray lower = CBookmark::asciiLower(name);
    if (m_views.count(lower))
        return true;
    runEdit(lower, type);
    return m_views.count(lower) != 0;
}

QList<CViewInfo *> CViewRegistry::enumerate()
{
    QList<CViewInfo *> all;
    if (!m_loaded && !load())
        return all;
    for (const auto &entry : m_views)
        all.append(entry.second.get());
    return all;
}

bool CViewRegistry::save()
{
    if (m_views.empty())
        return true;
    QByteArray text;
    for (const auto &entry : m_views)
        text += formatViewRecord(*entry.second);
    // Written as the desktops that share the file write it.
    text.replace("\n", "\r\n");
    if (const int error = writeConfigFile(m_path, text)) {
        m_services.messageBox(QCoreApplication::translate("CViewRegistry", "Unable to write file containing view info: \n%1\n%2")
                                  .arg(m_path, configFileErrorText(error)),
                              MsgIcon::Exclamation, MsgButtons::Ok, 0);
        return false;
    }
    m_found = true;
    m_services.statusText(nullptr, QCoreApplication::translate("CViewRegistry", "Updated %1 extended views in %2")
                                       .arg(m_views.size())
                                       .arg(m_path));
    m_changed = false;
    return true;
}

void CViewRegistry::saveIfChanged()
{
    if (m_changed)
        save();
}

bool CViewRegistry::loadForEditing()
{
    if (m_loaded || m_dialogDepth > 0)
        return true;
    if (!m_found && m_locate) {
        const Location where = m_locate();
        m_path = where.path;
        m_found = where.found;
    }
    // Nothing to read yet: the dialog starts empty and OK creates the file.
    if (!m_found)
        return true;
    return load();
}

void CViewRegistry::runEdit(const QByteArray &name, char type)
{
    if (!m_editDialog || !loadForEditing())
        return;
    ++m_dialogDepth;
    const EditDialogResult result = m_editDialog(m_views, name, type);
    --m_dialogDepth;
    afterDialog(result);
}

void CViewRegistry::rankViews()
{
    if (!m_rankDialog || !loadForEditing())
        return;
    ++m_dialogDepth;
    const EditDialogResult result = m_rankDialog(m_views);
    --m_dialogDepth;
    afterDialog(result);
}

void CViewRegistry::rankFromEditing()
{
    rankViews();
    if (m_views.empty() && m_found)
        load();
}

void CViewRegistry::afterDialog(const EditDialogResult &result)
{
    if (!result.accepted) {
        discard();
        return;
    }
    // What the dialogs hold is the registry now, whether or not it could be
    // written.
    m_loaded = !m_views.empty();
    m_changed = result.changed;
    if (m_changed)
        save();
}

void CViewRegistry::discard()
{
    m_views.clear();
    m_loaded = false;
    m_changed = false;
}
