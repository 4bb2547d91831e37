#include "toolkit/iconfiles.h"

// The resources live in a static library, whose registration the linker
// would drop unless something names it; outside any namespace, as the
// macro declares a global function.
static void registerIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace IconFiles {

QPixmap load(const QString &name)
{
    static const bool registered = (registerIconResources(), true);
    Q_UNUSED(registered);
    return QPixmap(QStringLiteral(":/icons/%1.xpm").arg(name));
}

} // namespace IconFiles
