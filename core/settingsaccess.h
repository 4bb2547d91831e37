#pragma once
// Typed reads and writes of the settings file, with the value forms every
// reader and writer must agree on: flags as 1 or 0, ports through a signed
// 16-bit integer, decimal numbers as "%f".
#include <QByteArray>
#include <QString>
#include <optional>

class PrivateProfile;
class Services;

// The longest program command the dialogs take: a path at the platform's
// limit (4095 bytes), quoted, with room for its parameters.
inline constexpr int CommandChars = 8191;

namespace SettingsRoom {
enum : int {
    Default = 260,
    BookmarkPath = 4096,
    OldSelector = 2047,
    // A command of CommandChars characters in UTF-8 reads back whole.
    Command = 3 * CommandChars + 1,
};
}

class SettingsAccess {
public:
    explicit SettingsAccess(PrivateProfile &profile) : m_profile(profile) {}

    // At most room - 1 bytes.
    QByteArray readText(const QByteArray &section, const QByteArray &key, const QByteArray &defaultValue = {},
                        int room = SettingsRoom::Default) const;
    // Whether the key is in the file, with any value.
    bool contains(const QByteArray &section, const QByteArray &key) const;
    // No value removes the key.
    void writeText(const QByteArray &section, const QByteArray &key, const std::optional<QByteArray> &value);

    int readInt(const QByteArray &section, const QByteArray &key, int defaultValue) const;
    void writeInt(const QByteArray &section, const QByteArray &key, int value);

    bool readFlag(const QByteArray &section, const QByteArray &key, bool defaultValue) const;
    void writeFlag(const QByteArray &section, const QByteArray &key, bool value);

    // Ports above 32767 are stored negative (40000 as -25536) and read back
    // modulo 65536.
    quint16 readPort(const QByteArray &section, const QByteArray &key, quint16 defaultValue = 70) const;
    void writePort(const QByteArray &section, const QByteArray &key, quint16 port);

    // The leading decimal number of the value; the default text is "1.0".
    double readNumber(const QByteArray &section, const QByteArray &key, const QByteArray &defaultText = "1.0") const;
    void writeNumber(const QByteArray &section, const QByteArray &key, double value);

    void removeSection(const QByteArray &section);
    // False when the file could not be written (the changes stay pending).
    bool flush();

    PrivateProfile &profile() const { return m_profile; }

private:
    PrivateProfile &m_profile;
};

// The message for a settings file that could not be written: names the file
// and the reason.
QString settingsWriteFailureText(const QString &path, const QString &reason);
// Shows that message through the services' message box at the first write
// of the run that fails (once: every later change would fail the same way).
void reportSettingsWriteFailures(Services &services);
