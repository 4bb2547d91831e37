#include "app/appicon.h"

#include <QString>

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
    QIcon icon;
    for (int size : sizes())
        icon.addFile(QStringLiteral(":/icons/app/tarnwick-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace AppIcon
