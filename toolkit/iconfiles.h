#pragma once
// The pictures kept among the program's resources (resources/icons), loaded
// by name: "items/text" is the text page, "toolbar/home" the home button.
#include <QPixmap>
#include <QString>

namespace IconFiles {

// Null when there is no such picture.
QPixmap load(const QString &name);

} // namespace IconFiles
