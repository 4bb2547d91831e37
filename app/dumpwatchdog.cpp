#include "app/dumpwatchdog.h"

DumpWatchdog::DumpWatchdog(SocketEventSink &next, int timeoutSeconds, QString peer,
                           std::function<quint64()> bytesSoFar, std::function<void(const QString &)> giveUp)
    : m_next(next), m_timeoutSeconds(timeoutSeconds), m_peer(std::move(peer)), m_bytesSoFar(std::move(bytesSoFar)),
      m_giveUp(std::move(giveUp))
{
    // A coarse timer may be seconds late on a long timeout; the two rules
    // below compare their deadlines.
    for (QTimer *timer : {&m_idle, &m_window}) {
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(timeoutSeconds * 1000);
    }
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &DumpWatchdog::idle);
    connect(&m_window, &QTimer::timeout, this, &DumpWatchdog::windowEnds);
}

void DumpWatchdog::start()
{
    // The look-up and the connect count too: a host that never answers is
    // as silent as a server that never sends.
    if (m_timeoutSeconds > 0)
        m_idle.start();
}

void DumpWatchdog::lookupDone(LookupHandle handle, int error) { m_next.lookupDone(handle, error); }

void DumpWatchdog::connectEvent(SocketHandle socket, int error) { m_next.connectEvent(socket, error); }

void DumpWatchdog::writeEvent(SocketHandle socket, int error) { m_next.writeEvent(socket, error); }

void DumpWatchdog::readEvent(SocketHandle socket, int event, int error)
{
    if ((event & EventRead) && m_idle.isActive()) {
        m_idle.start();
        if (!m_window.isActive()) {
            startWindow();
            m_window.start();
        }
    }
    m_next.readEvent(socket, event, error);
}

void DumpWatchdog::startWindow()
{
    m_windowStartBytes = m_bytesSoFar();
    m_windowClock.start();
}

void DumpWatchdog::idle()
{
    m_window.stop();
    if (m_gaveUp)
        return;
    m_gaveUp = true;
    m_giveUp(tr("Timed out: nothing arrived from %1 for %2.").arg(m_peer, secondsText(m_timeoutSeconds)));
}

void DumpWatchdog::windowEnds()
{
    // A burst and then silence breaks both rules at once; the silence is
    // the better reason, and its timer is about to say so.
    if (m_gaveUp || m_idle.remainingTime() < m_timeoutSeconds * 100)
        return;
    const quint64 now = m_bytesSoFar();
    // A document that starts again counts from zero.
    const quint64 bytes = now >= m_windowStartBytes ? now - m_windowStartBytes : now;
    const qint64 elapsedMs = m_windowClock.elapsed();
    if (bytes * 1000 >= quint64(MinimumRate) * quint64(elapsedMs)) {
        startWindow();
        return;
    }
    m_idle.stop();
    m_window.stop();
    m_gaveUp = true;
    m_giveUp(tr("Timed out: %1 sent only %2 bytes in %3, less than %4 bytes a second.")
                 .arg(m_peer)
                 .arg(bytes)
                 .arg(secondsText(qMax<qint64>(1, (elapsedMs + 500) / 1000)))
                 .arg(MinimumRate));
}

QString DumpWatchdog::secondsText(qint64 seconds)
{
    //: How long the dump waited, inside "nothing arrived from HOST for ..."
    return seconds == 1 ? tr("1 second") : tr("%1 seconds").arg(seconds);
}
