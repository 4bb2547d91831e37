#pragma once
// The encoding chosen for each server (host and port), kept in the settings
// file; a server nobody chose one for reads as Automatic.
#include <QByteArray>

#include "core/textencoding.h"

class PrivateProfile;

class ServerEncodings {
public:
    explicit ServerEncodings(PrivateProfile &profile) : m_profile(profile) {}

    TextEncoding forServer(const QByteArray &host, quint16 port) const;
    // Automatic removes the server's key: that is what it reads as anyway.
    void remember(const QByteArray &host, quint16 port, const TextEncoding &encoding);

    // The settings key of a server: "host:port", the host in lower case and
    // any byte that could break the file's lines or keys written as %XX.
    static QByteArray key(const QByteArray &host, quint16 port);

private:
    PrivateProfile &m_profile;
};
