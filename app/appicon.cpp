#include "app/appicon.h"

#include "toolkit/iconfiles.h"

#include <QString>
#include <QPixmap>

// The pictures live in a static library, whose registration the linker
// would drop unless something names it; outside any namespace, as the
// macro declares a global function.
static void registerAppIconResources()
{
    Q_INIT_RESOURCE(appicon);
}

namespace AppIcon {

const QList<int> &sizes()
{
    static const QList<int> all = {16, 32, 48, 64, 128, 256};
    return all;
}

QIcon icon()
{
    static const bool registered = (registerAppIconResources(), true);
    Q_UNUSED(registered);
    // The window's icon stops at 128 pixels, the largest a title bar or a
    // task switcher draws from it: every size is decoded and sent to the
    // display server when the window is made, and the 256-pixel picture
    // alone cost more than all the others together.
    QIcon icon;
    for (int size : sizes()) {
        if (size <= WindowIconLimit)
            icon.addPixmap(QPixmap::fromImage(
                IconFiles::readPicture(QStringLiteral(":/icons/app/tarnwick-%1.png").arg(size))));
    }
    return icon;
}

} // namespace AppIcon
