#pragma once
// What the fault runs measure while a case runs in this process: the longest
// time the event loop went without running a timer (a stall the user sees as
// a frozen window), and the peak of resident memory over the case.
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <malloc.h>

#include "tests/support/memoryfigures.h"

namespace probes {

// Under AddressSanitizer every step is slower too: the figures are printed,
// not held to bounds.
using memoryfigures::kBoundsHold;

using memoryfigures::statusKb;

// The growth of resident memory from begin() to its highest point since.
// The kernel's high-water mark is reset at begin(), so an earlier case's
// peak does not hide this one's.
class MemoryPeak {
public:
    void begin()
    {
        // Heap an earlier case freed would otherwise hide this one's growth.
        malloc_trim(0);
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        m_resetWorked = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
        reset.close();
        m_startKb = statusKb("VmRSS");
    }
    // MiB above the start; the whole high-water mark if it could not be reset.
    double growthMb() const
    {
        const qint64 peak = statusKb("VmHWM");
        return double(m_resetWorked ? qMax<qint64>(0, peak - m_startKb) : peak) / 1024.0;
    }

private:
    qint64 m_startKb = 0;
    bool m_resetWorked = false;
};

// A precise timer that should fire every few milliseconds: the longest gap
// between two of its ticks, less the interval, is the longest stretch in
// which the loop ran nothing else. Modal message boxes run loops of their
// own, and the timer keeps ticking in them.
class StallMeter : public QObject {
public:
    explicit StallMeter(int intervalMs = 5) : m_intervalMs(intervalMs)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        m_longestMs = 0;
        m_ticks = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    qint64 longestStallMs() const { return m_longestMs; }
    int ticks() const { return m_ticks; }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        m_longestMs = qMax(m_longestMs, now - m_last - m_intervalMs);
        m_last = now;
        ++m_ticks;
    }

    const int m_intervalMs;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestMs = 0;
    int m_ticks = 0;
};

} // namespace probes
