#pragma once
// Up to eight lower-case letters, digits, '-' and '_' taken from a title, for
// the file names offered when an item is saved.
#include <QByteArray>

QByteArray shortName(const QByteArray &title);
