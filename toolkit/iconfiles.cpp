#include "toolkit/iconfiles.h"

// The resources live in a static library, whose registration the linker
// would drop unless something names it; outside any namespace, as the
// macro declares a global function.
static void registerIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace IconFiles {

namespace {

QPixmap loadFile(const QString &file)
{
    static const bool registered = (registerIconResources(), true);
    Q_UNUSED(registered);
    return QPixmap(QStringLiteral(":/icons/%1.xpm").arg(file));
}

} // namespace

QPixmap load(const QString &name)
{
    return loadFile(name);
}

QPixmap loadDoubled(const QString &name)
{
    QPixmap doubled = loadFile(name + QStringLiteral("@2x"));
    doubled.setDevicePixelRatio(2);
    return doubled;
}

QPixmap loadFor(const QString &name, qreal devicePixelRatio)
{
    if (devicePixelRatio >= 1.5) {
        if (QPixmap doubled = loadDoubled(name); !doubled.isNull())
            return doubled;
    }
    return load(name);
}

QIcon icon(const QString &name)
{
    const QPixmap single = load(name);
    if (single.isNull())
        return {};
    QIcon icon(single);
    if (const QPixmap doubled = loadDoubled(name); !doubled.isNull())
        icon.addPixmap(doubled);
    return icon;
}

} // namespace IconFiles
