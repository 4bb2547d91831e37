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

// This process's resident memory now, in MB.
inline double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

} // namespace memoryfigures
