#pragma once
// The program's own icon (the splash panel's gopher) at every size it is
// installed at, for the window icon; the desktop's launcher shows the same
// pictures from the icon theme.
#include <QIcon>
#include <QList>
#include <QStringList>

namespace AppIcon {
// The sizes of the pictures, smallest first.
const QList<int> &sizes();
inline constexpr int WindowIconLimit = 128;
// The files of the window icon's pictures, registered.
QStringList windowIconFiles();
// The window icon: the pictures up to WindowIconLimit.
QIcon icon();
}
