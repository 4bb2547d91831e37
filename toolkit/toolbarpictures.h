#pragma once
// The 16 x 15 pictures of the toolbar buttons, drawn in the same palette as
// the item icons so the toolbar and the lists look like one program.
#include <QIcon>
#include <QPixmap>
#include <span>

namespace ToolbarPictures {

inline constexpr int Width = 16;
inline constexpr int Height = 15;

// The command ids that have a picture, in toolbar order.
std::span<const int> commands();

// Null for a command without a picture.
QPixmap picture(int commandId);
// The picture as an icon; Qt derives the greyed disabled look from it.
QIcon toolbarIcon(int commandId);

} // namespace ToolbarPictures
