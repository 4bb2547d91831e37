#pragma once
#include <QString>

// Creates a new, empty file in dir whose name starts with prefix and ends
// with suffix, never reusing an existing name (created exclusively).
// Returns its full path, or an empty string when no file could be made.
QString createUniqueFile(const QString &dir, const QString &prefix, const QString &suffix = {});
