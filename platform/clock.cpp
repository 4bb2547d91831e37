#include "platform/clock.h"

#include <time.h>

quint32 SystemClock::tickCount() const
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Truncation is the wrap-around callers expect from a 32-bit tick count.
    const quint64 ms = quint64(now.tv_sec) * 1000u + quint64(now.tv_nsec) / 1000000u;
    return quint32(ms);
}

QDateTime SystemClock::currentTime() const
{
    return QDateTime::currentDateTime();
}
