#pragma once
// The pictures kept among the program's resources (resources/icons), loaded
// by name: "items/text" is the text page, "toolbar/home" the home button.
// Each is drawn twice: at its own size, and at double size as NAME@2x for
// screens that show two device pixels to the logical one.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>

namespace IconFiles {

// A picture file of the program's own, read as the format its name ends in;
// null when it cannot be read as that.
QImage readPicture(const QString &path);
// Starts reading these picture files on a thread of their own; readPicture
// takes each from there once (waiting for the thread when it is not done)
// instead of reading it itself. A start names the pictures of its first
// window, which are then decoded while the rest of the window is made.
// Resources among them must be registered before the call.
void readAhead(const QStringList &paths);
// The file of the picture load(name) reads.
QString pictureFile(const QString &name);
// An icon whose pictures make is called for the first time anything asks
// for one (a size, a pixmap, a paint). Never null.
QIcon deferredIcon(std::function<QIcon()> make);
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
