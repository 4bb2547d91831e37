#pragma once
// Memory figures for the tests that bound what a hostile server can cost.
#include <QByteArray>
#include <QFile>

namespace memoryfigures {

// Under AddressSanitizer the process's memory is mostly the sanitizer's own:
// the figures are printed, not held to the bounds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBoundsHold = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kBoundsHold = false;
#else
constexpr bool kBoundsHold = true;
#endif
#else
constexpr bool kBoundsHold = true;
#endif

// A field of /proc/<pid>/status in KiB ("VmRSS", "VmHWM"), or -1.
inline qint64 statusKb(const QByteArray &field, const QString &pid = QStringLiteral("self"))
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

// This process's resident memory now, in MB.
inline double residentMb() { return double(qMax<qint64>(0, statusKb("VmRSS"))) / 1024.0; }

} // namespace memoryfigures
