#include "settings/model/viewertable.h"

#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "core/text.h"
#include "platform/launcher.h"

CViewerTable::CViewerTable(PrivateProfile &settings) : m_settings(settings)
{
    SettingsAccess access(m_settings);
    const int count = access.readInt(Sect::Viewers, Key::ViewerCount, 0);
    for (int i = 0; i < count; ++i) {
        // A missing pair still makes a row (of two empty texts), as the
        // count says it exists.
        set(displayText(access.readText(Sect::Viewers, keyName(Key::Ext, i))),
            displayText(access.readText(Sect::Viewers, keyName(Key::Viewer, i), {}, SettingsRoom::Command)));
    }
    m_changed = false;
}

CViewerTable::~CViewerTable()
{
    if (m_changed)
        save();
}

std::optional<QString> CViewerTable::lookUp(const QString &extension) const
{
    for (const Row &row : m_rows) {
        if (row.extension == extension)
            return row.program;
    }
    return std::nullopt;
}

void CViewerTable::set(const QString &extension, const QString &program)
{
    m_changed = true;
    for (Row &row : m_rows) {
        if (row.extension == extension) {
            row.program = program;
            return;
        }
    }
    m_rows.append({extension, program});
}

void CViewerTable::remove(const QString &extension)
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].extension == extension) {
            m_rows.removeAt(i);
            m_changed = true;
            return;
        }
    }
}

FoundViewer CViewerTable::findViewer(const QString &extension, const QString &filePath, ProgramLauncher &launcher,
                                     const DialogRunner &runDialog)
{
    if (const auto program = lookUp(extension))
        return {*program, {}};
    const QStringList associated = launcher.associatedCommand(filePath);
    if (!associated.isEmpty())
        return {{}, associated};
    if (!runDialog || !runDialog(*this, extension)) {
        clearChanged();
        return {};
    }
    return {lookUp(extension).value_or(QString()), {}};
}

void CViewerTable::save()
{
    SettingsAccess access(m_settings);
    access.writeInt(Sect::Viewers, Key::ViewerCount, int(m_rows.size()));
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        access.writeText(Sect::Viewers, keyName(Key::Ext, int(i)), protocolBytes(m_rows[i].extension));
        access.writeText(Sect::Viewers, keyName(Key::Viewer, int(i)), protocolBytes(m_rows[i].program));
    }
    m_changed = false;
}
