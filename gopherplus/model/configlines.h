#pragma once
// The lines of the view and language files as the program reads them. The
// files come from desktops that end lines with CR LF, which counts as one
// line end, and a line longer than the limit continues as the next line,
// so no line of a hand-edited file can make a record field unbounded.
#include <QByteArray>
#include <QList>
#include <QString>

inline constexpr qsizetype ConfigLineLimit = 255;

// Lines without their line ends. Text after the last line end is a line
// too; a line end right after a cut does not add an empty line.
QList<QByteArray> configFileLines(const QByteArray &content, qsizetype limit = ConfigLineLimit);

// "key=value": the key is the text before the first '=', the value the text
// after it up to the next '=', CR or LF. A line without '=' is all key.
struct ConfigPair {
    QByteArray key;
    QByteArray value;
};
ConfigPair splitConfigLine(const QByteArray &line);

// The whole file, or an errno value. Reading stops at a size no real file
// of the kind reaches, so a device or a runaway file cannot fill memory.
struct ConfigFileRead {
    QByteArray content;
    int error = 0;
};
ConfigFileRead readConfigFile(const QString &path);
// Replaces the file; 0 or an errno value.
int writeConfigFile(const QString &path, const QByteArray &content);

// The program's text for the file error an errno value stands for.
QString configFileErrorText(int errnoValue);
