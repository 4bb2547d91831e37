#pragma once
// The 16 x 15 pictures of the toolbar buttons (32 x 30 at double size), drawn in the same palette as
// the item icons so the toolbar and the lists look like one program.
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <span>

namespace ToolbarPictures {

inline constexpr int Width = 16;
inline constexpr int Height = 15;

// The command ids that have a picture, in toolbar order.
std::span<const int> commands();

// The resource name of the command's picture, empty when it has none.
QString pictureName(int commandId);
// The files of every button's picture at its own size.
QStringList pictureFiles();
// Null for a command without a picture. From a device pixel ratio of 1.5 on
// it is the double-size drawing, covering the same logical size.
QPixmap picture(int commandId, qreal devicePixelRatio = 1);
// The picture at both sizes as an icon; Qt derives the greyed disabled look
// from it.
QIcon toolbarIcon(int commandId);

} // namespace ToolbarPictures
