#include "core/settingsaccess.h"

#include <QCoreApplication>
#include <cctype>

#include "core/services.h"
#include "platform/profile.h"

QByteArray SettingsAccess::readText(const QByteArray &section, const QByteArray &key, const QByteArray &defaultValue,
                                    int room) const
{
    return m_profile.readString(section, key, defaultValue, room);
}

bool SettingsAccess::contains(const QByteArray &section, const QByteArray &key) const
{
    return m_profile.contains(section, key);
}

void SettingsAccess::writeText(const QByteArray &section, const QByteArray &key, const std::optional<QByteArray> &value)
{
    m_profile.writeString(section, key, value);
}

int SettingsAccess::readInt(const QByteArray &section, const QByteArray &key, int defaultValue) const
{
    return m_profile.readInt(section, key, defaultValue);
}

void SettingsAccess::writeInt(const QByteArray &section, const QByteArray &key, int value)
{
    m_profile.writeInt(section, key, value);
}

bool SettingsAccess::readFlag(const QByteArray &section, const QByteArray &key, bool defaultValue) const
{
    return m_profile.readInt(section, key, defaultValue ? 1 : 0) != 0;
}

void SettingsAccess::writeFlag(const QByteArray &section, const QByteArray &key, bool value)
{
    m_profile.writeInt(section, key, value ? 1 : 0);
}

quint16 SettingsAccess::readPort(const QByteArray &section, const QByteArray &key, quint16 defaultValue) const
{
    return quint16(m_profile.readInt(section, key, qint16(defaultValue)) & 0xffff);
}

void SettingsAccess::writePort(const QByteArray &section, const QByteArray &key, quint16 port)
{
    m_profile.writeInt(section, key, qint16(port));
}

double SettingsAccess::readNumber(const QByteArray &section, const QByteArray &key, const QByteArray &defaultText) const
{
    // The leading number only, read the same whatever the user's locale.
    const QByteArray text = m_profile.readString(section, key, defaultText).trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[end] == '+' || text[end] == '-'))
        ++end;
    bool point = false;
    while (end < text.size() && (isdigit(uchar(text[end])) || (text[end] == '.' && !point))) {
        point = point || text[end] == '.';
        ++end;
    }
    bool ok = false;
    const double value = text.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

void SettingsAccess::writeNumber(const QByteArray &section, const QByteArray &key, double value)
{
    m_profile.writeString(section, key, QByteArray::number(value, 'f', 6));
}

void SettingsAccess::removeSection(const QByteArray &section) { m_profile.removeSection(section); }

bool SettingsAccess::flush() { return m_profile.flush(); }

QString settingsWriteFailureText(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("SettingsAccess", "The settings could not be saved in\n%1\n%2\nChanges are kept only while the program runs.")
        .arg(path, reason);
}

void reportSettingsWriteFailures(Services &services)
{
    services.settings().setWriteFailureHandler([&services](const QString &path, const QString &reason) {
        services.messageBox(settingsWriteFailureText(path, reason), MsgIcon::Exclamation, MsgButtons::Ok, 0);
    });
}
