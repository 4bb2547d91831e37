#pragma once
// The word a double click marks. Word characters are printable ASCII except
// the brackets and bar that usually surround a word, so "(abc.def)" gives
// abc.def and "a,b;c" is one word.
#include <QString>
#include <optional>

#include "documents/model/textrange.h"

bool isWordChar(QChar c);

// The word at `column` of `text`; on a blank, the next word to the right, or
// failing that the nearest one to the left. Nothing on a line without words.
std::optional<ColumnSpan> wordAt(const QString &text, int column);
