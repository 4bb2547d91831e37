#pragma once
#include <QDateTime>

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, wrapping at 32 bits.
    virtual quint32 tickCount() const = 0;
    virtual QDateTime currentTime() const = 0;
};

class SystemClock : public Clock {
public:
    quint32 tickCount() const override;
    QDateTime currentTime() const override;
};

// A clock that moves only when told to.
class ManualClock : public Clock {
public:
    quint32 tickCount() const override { return m_ticks; }
    QDateTime currentTime() const override { return m_now; }
    void advance(quint32 ms) { m_ticks += ms; m_now = m_now.addMSecs(ms); }
    void setCurrentTime(const QDateTime &t) { m_now = t; }

private:
    quint32 m_ticks = 1000;
    QDateTime m_now = QDateTime(QDate(2000, 1, 1), QTime(12, 0));
};
