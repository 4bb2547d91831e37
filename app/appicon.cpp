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

QStringList windowIconFiles()
{
    static const bool registered = (registerAppIconResources(), true);
    Q_UNUSED(registered);
    // The window's icon stops at 128 pixels, the largest a title bar or a
    // task switcher draws from it: every size is decoded and sent to the
    // display server when the window is made, and the 256-pixel picture
    // alone cost more than all the others together.
    QStringList files;
    for (int size : sizes()) {
        if (size <= WindowIconLimit)
            files.append(QStringLiteral(":/icons/app/tarnwick-%1.png").arg(size));
    }
    return files;
}

QIcon icon()
{
    // Decoded when the first window is made, which asks for every size:
    // the pictures may be read ahead meanwhile.
    return IconFiles::deferredIcon([] {
        QIcon icon;
        for (const QString &file : windowIconFiles())
            icon.addPixmap(QPixmap::fromImage(IconFiles::readPicture(file)));
        return icon;
    });
}

} // namespace AppIcon
