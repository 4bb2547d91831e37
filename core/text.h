#pragma once
// Protocol data stays bytes; it is decoded only where a person reads it.
#include <QByteArray>
#include <QString>

// Valid UTF-8 as UTF-8, anything else as Latin-1: no byte is lost.
QString displayText(const QByteArray &bytes);
// Text a person typed, as bytes for the wire or the settings file.
inline QByteArray protocolBytes(const QString &text) { return text.toUtf8(); }
// The value of a hex digit in either case, -1 for any other byte.
inline int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
