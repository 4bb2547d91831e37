#pragma once
// The grammar of "extviews.cnf": records that start at a line beginning
// with '#', each followed by name=, extension=, type=, viewer= and rank=
// lines. Plain functions, so the grammar is tested and fuzzed on its own.
#include <QByteArray>
#include <QList>

#include "core/viewinfo.h"

// Every record in file order, duplicates included (the registry keeps the
// last of a name). Lines before the first '#' line belong to no record.
QList<CViewInfo> parseViewFile(const QByteArray &content);

// One record as the file holds it, "\n" ending each line.
QByteArray formatViewRecord(const CViewInfo &view);

// The rank value: blanks, an optional sign, then the digits up to the
// first other character, kept in 16 bits; no digits give 0.
qint16 parseViewRank(const QByteArray &value);
