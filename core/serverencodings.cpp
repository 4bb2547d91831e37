/*
 * Keeps one encoding name per server in the settings file. Reading and writing both build the
 * entry name through key(), so a host matches in any letter case.
 */
#include "core/serverencodings.h"

#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "platform/profile.h"

QByteArray ServerEncodings::key(const QByteArray &host, quint16 port)
{
    // A host comes from a server's menu: it may hold '=', ';', '[' or a line end.
    return host.toLower().toPercentEncoding(".-_:[]") + ':' + QByteArray::number(port);
}

TextEncoding ServerEncodings::forServer(const QByteArray &host, quint16 port) const
{
    const QByteArray name = SettingsAccess(m_profile).readText(Sect::Encodings, key(host, port));
    // A stored name that fromName() cannot turn into an encoding yields a default TextEncoding,
    // not an error.
    return TextEncoding::fromName(QString::fromLatin1(name)).value_or(TextEncoding());
}

void ServerEncodings::remember(const QByteArray &host, quint16 port, const TextEncoding &encoding)
{
    std::optional<QByteArray> value;
    if (encoding.kind() != TextEncoding::Automatic)
        value = encoding.name().toLatin1();
    SettingsAccess(m_profile).writeText(Sect::Encodings, key(host, port), value);
}
