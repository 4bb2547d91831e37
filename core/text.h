#pragma once
// Protocol data stays bytes; it is decoded only where a person reads it.
#include <QByteArray>
#include <QString>

// Valid UTF-8 as UTF-8, anything else as Latin-1: no byte is lost.
QString displayText(const QByteArray &bytes);
// Text a person typed, as bytes for the wire or the settings file.
inline QByteArray protocolBytes(const QString &text) { return text.toUtf8(); }
