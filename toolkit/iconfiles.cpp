#include "toolkit/iconfiles.h"

#include <QIconEngine>
#include <QImageReader>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <memory>
#include <optional>
#include <utility>

#include "platform/backgroundtask.h"

// The resources live in a static library, whose registration the linker
// would drop unless something names it; outside any namespace, as the
// macro declares a global function.
static void registerIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace IconFiles {

namespace {

void ensureRegistered()
{
    static const bool registered = (registerIconResources(), true);
    Q_UNUSED(registered);
}

QPixmap loadFile(const QString &file)
{
    return QPixmap::fromImage(readPicture(pictureFile(file)));
}

QImage decode(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    QImageReader reader(path, path.mid(dot + 1).toLatin1());
    // A reader left to guess asks every image plugin installed, and the
    // first guess of a process loads them all: a dozen libraries read
    // before the first window was drawn.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The pictures being read ahead. waiting and the task belong to the
// thread that called readAhead; pictures is written by the task only, and
// read only once it is done.
struct ReadAhead {
    QSet<QString> waiting;
    QHash<QString, QImage> pictures;
    std::unique_ptr<BackgroundTask> task;
};

ReadAhead &readAheadState()
{
    static ReadAhead state;
    return state;
}

std::optional<QImage> takeReadAhead(const QString &path)
{
    ReadAhead &ahead = readAheadState();
    if (!ahead.waiting.remove(path))
        return std::nullopt;
    ahead.task->wait();
    return ahead.pictures.take(path);
}

// Asks make once, on the first question, and answers everything from the
// icon it made.
class DeferredEngine : public QIconEngine {
public:
    explicit DeferredEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    QIconEngine *clone() const override { return new DeferredEngine(*this); }
    QString key() const override { return QStringLiteral("TarnwickDeferred"); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }

private:
    QIcon &icon()
    {
        if (m_make)
            m_icon = std::exchange(m_make, nullptr)();
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

} // namespace

QString pictureFile(const QString &name)
{
    ensureRegistered();
    return QStringLiteral(":/icons/%1.xpm").arg(name);
}

QImage readPicture(const QString &path)
{
    if (std::optional<QImage> ahead = takeReadAhead(path))
        return *std::move(ahead);
    return decode(path);
}

void readAhead(const QStringList &paths)
{
    ReadAhead &ahead = readAheadState();
    ahead.task.reset();
    ahead.pictures.clear();
    ahead.waiting = QSet<QString>(paths.cbegin(), paths.cend());
    ahead.task = std::make_unique<BackgroundTask>([paths, &pictures = ahead.pictures] {
        for (const QString &path : paths)
            pictures.insert(path, decode(path));
    });
}

QIcon deferredIcon(std::function<QIcon()> make)
{
    return QIcon(new DeferredEngine(std::move(make)));
}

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

namespace {

// Both drawings of a picture as one icon, the double-size one read the first
// time anything but a screen of ratio 1 asks at the picture's own size: a
// start on an ordinary screen reads the tool bar's 16-pixel drawings only.
// Everything else is the plain icon's: it picks the drawing and makes the
// disabled and selected looks.
class PictureEngine : public QIconEngine {
public:
    PictureEngine(const QString &name, const QPixmap &single) : m_name(name), m_singleSize(single.size())
    {
        m_icon.addPixmap(single);
    }

    QIconEngine *clone() const override { return new PictureEngine(*this); }
    QString key() const override { return QStringLiteral("TarnwickPicture"); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice *device = painter->device();
        if (!device || device->devicePixelRatio() != 1 || rect.width() > m_singleSize.width()
            || rect.height() > m_singleSize.height())
            addDoubled();
        m_icon.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (scale != 1 || size.width() > m_singleSize.width() || size.height() > m_singleSize.height())
            addDoubled();
        return m_icon.pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (size.width() > m_singleSize.width() || size.height() > m_singleSize.height())
            addDoubled();
        return m_icon.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        addDoubled();
        return m_icon.availableSizes(mode, state);
    }
    bool isNull() override { return false; }

private:
    void addDoubled()
    {
        if (m_doubledAdded)
            return;
        m_doubledAdded = true;
        if (const QPixmap doubled = loadDoubled(m_name); !doubled.isNull())
            m_icon.addPixmap(doubled);
    }

    QString m_name;
    QSize m_singleSize;
    QIcon m_icon;
    bool m_doubledAdded = false;
};

} // namespace

QIcon icon(const QString &name)
{
    const QPixmap single = load(name);
    if (single.isNull())
        return {};
    return QIcon(new PictureEngine(name, single));
}

} // namespace IconFiles
