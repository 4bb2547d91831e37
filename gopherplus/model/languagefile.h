#pragma once
// The grammar of "language.cnf": one "tag=name" entry per line, no
// comments; a '=' or a backslash inside a tag or name is written with a
// backslash before it. Plain functions, so the grammar is tested and
// fuzzed on its own.
#include <QByteArray>
#include <QList>
#include <QPair>

// Every entry in file order, duplicates included (the table keeps the last
// name of a tag). A line without '=' is a tag with an empty name.
QList<QPair<QByteArray, QByteArray>> parseLanguageFile(const QByteArray &content);

// One entry as the file holds it, "\n" ending the line.
QByteArray formatLanguageEntry(const QByteArray &tag, const QByteArray &name);
