#include "gopherplus/model/languagetable.h"

#include <QCoreApplication>
#include <cerrno>

#include "core/services.h"
#include "gopherplus/model/configlines.h"
#include "gopherplus/model/languagefile.h"

CLanguageTable::CLanguageTable(Services &services, QString path, QString shipped)
    : m_services(services), m_path(std::move(path)), m_shipped(std::move(shipped))
{
}

int CLanguageTable::load()
{
    QString from = m_path;
    ConfigFileRead read = readConfigFile(m_path);
    // A fresh configuration has no table yet: the names that come with
    // the program stand in until the user saves one.
    if (read.error == ENOENT && !m_shipped.isEmpty()) {
        const ConfigFileRead shipped = readConfigFile(m_shipped);
        if (!shipped.error) {
            read = shipped;
            from = m_shipped;
        }
    }
    if (read.error)
        return read.error;
    m_names.clear();
    for (const auto &[tag, name] : parseLanguageFile(read.content))
        m_names[tag] = name;
    m_loaded = true;
    m_services.statusText(nullptr, QCoreApplication::translate("CLanguageTable", "Loaded language info from %1").arg(from));
    return 0;
}

void CLanguageTable::reportLoadFailure(int error)
{
    m_services.messageBox(QCoreApplication::translate("CLanguageTable", "Unable to open file containing language info: \n%1\n%2")
                              .arg(m_path, configFileErrorText(error)),
                          MsgIcon::Exclamation, MsgButtons::Ok, 0);
}

QByteArray CLanguageTable::nameOf(const QByteArray &tag)
{
    if (!m_loaded) {
        if (const int error = load()) {
            if (!m_failureReported) {
                m_failureReported = true;
                reportLoadFailure(error);
            }
            return {};
        }
    }
    const auto it = m_names.find(tag);
    return it == m_names.end() ? QByteArray() : it->second;
}

void CLanguageTable::edit()
{
    if (!m_editDialog)
        return;
    if (!m_loaded) {
        const int error = load();
        if (error == ENOENT) {
            m_names.clear();
            m_loaded = true;
        } else if (error) {
            reportLoadFailure(error);
            return;
        }
    }
    const EditDialogResult result = m_editDialog(m_names);
    if (!result.accepted) {
        m_names.clear();
        m_loaded = false;
        m_changed = false;
        return;
    }
    if (result.changed) {
        m_changed = true;
        save();
    }
}

bool CLanguageTable::save()
{
    QByteArray text;
    for (const auto &[tag, name] : m_names)
        text += formatLanguageEntry(tag, name);
    text.replace("\n", "\r\n");
    if (const int error = writeConfigFile(m_path, text)) {
        m_services.messageBox(QCoreApplication::translate("CLanguageTable", "Unable to write file containing language info: \n%1\n%2")
                                  .arg(m_path, configFileErrorText(error)),
                              MsgIcon::Exclamation, MsgButtons::Ok, 0);
        return false;
    }
    m_changed = false;
    m_services.statusText(nullptr, QCoreApplication::translate("CLanguageTable", "Updated language info in %1").arg(m_path));
    return true;
}

void CLanguageTable::saveIfChanged()
{
    if (m_changed)
        save();
}
