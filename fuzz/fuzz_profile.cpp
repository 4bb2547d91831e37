// The settings file as any bytes: reads never crash, a written key reads
// back from the file, and rewriting a value it already holds changes no byte.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/profile.h"

namespace {
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_profile";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarnwick.ini"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    // Names and a value taken from the input, so odd ones are tried too.
    const QByteArray section = bytes.left(8);
    const QByteArray key = bytes.mid(8, 6);
    QByteArray written;
    {
        PrivateProfile p(path);
        p.readString(section, key);
        p.readInt(section, key, 7);
        p.readString("A", "k", {}, 4096);
        p.writeString(section, key, bytes.mid(14, 20));
        p.writeString("Fuzz", "marker", QByteArray("1"));
        p.writeString(section, "other", std::nullopt);
        written = p.readString(section, key, "\x01missing");
        p.flush();
    }
    {
        PrivateProfile q(path);
        if (q.readString(section, key, "\x01missing") != written)
            std::abort();
        if (q.readString("fuzz", "MARKER") != "1")
            std::abort();
        q.writeString("Fuzz", "marker", QByteArray("1"));
    }
    const QByteArray once = fileBytes(path);
    {
        PrivateProfile r(path);
        r.writeString("Fuzz", "marker", QByteArray("1"));
        r.flush();
    }
    if (fileBytes(path) != once)
        std::abort();
    return 0;
}
