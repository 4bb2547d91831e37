#pragma once
// The pictures kept among the program's resources (resources/icons), loaded
// by name: "items/text" is the text page, "toolbar/home" the home button.
// Each is drawn twice: at its own size, and at double size as NAME@2x for
// screens that show two device pixels to the logical one.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace IconFiles {

// A picture file of the program's own, read as the format its name ends in;
// null when it cannot be read as that.
QImage readPicture(const QString &path);
// The picture at its own size; null when there is no such picture.
QPixmap load(const QString &name);
// The double-size drawing, with a device pixel ratio of 2 so that it covers
// the same logical size; null when there is none.
QPixmap loadDoubled(const QString &name);
// The drawing for a painter whose device has this pixel ratio: the double
// size one from ratio 1.5 on, where it exists.
QPixmap loadFor(const QString &name, qreal devicePixelRatio);
// Both drawings as one icon, null when there is no such picture.
QIcon icon(const QString &name);

} // namespace IconFiles
