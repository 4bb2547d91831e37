#pragma once
// Ends a dump that has stopped getting anywhere. A window leaves that to the
// user's Cancel; a run without a window would otherwise wait for ever on a
// server that holds its connection open, or that drips its reply so slowly
// that it never finishes.
//
// Sits between the sockets layer and the engine, passing every event on:
// a read event is the sign that bytes arrived, and the documents' byte
// count says how many.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "platform/sockets.h"

class DumpWatchdog : public QObject, public SocketEventSink {
    Q_OBJECT
public:
    // Below this many bytes a second, averaged over a whole timeout, a
    // reply counts as a drip: even a modem line brings ten times as much.
    static constexpr int MinimumRate = 16;

    // bytesSoFar: every byte the documents have taken, never decreasing
    // but for a restarted document. giveUp gets the message to print.
    DumpWatchdog(SocketEventSink &next, int timeoutSeconds, QString peer, std::function<quint64()> bytesSoFar,
                 std::function<void(const QString &)> giveUp);

    // From now on the run must show signs of life; a timeout of 0 never ends it.
    void start();

    // SocketEventSink: each passed on to the engine.
    void lookupDone(LookupHandle handle, int error) override;
    void connectEvent(SocketHandle socket, int error) override;
    void readEvent(SocketHandle socket, int event, int error) override;
    void writeEvent(SocketHandle socket, int error) override;

private:
    void idle();
    void windowEnds();
    void startWindow();
    static QString secondsText(qint64 seconds);

    SocketEventSink &m_next;
    const int m_timeoutSeconds;
    const QString m_peer;
    std::function<quint64()> m_bytesSoFar;
    std::function<void(const QString &)> m_giveUp;
    // Restarted by every arrival.
    QTimer m_idle;
    // Runs from the first arrival on, one timeout at a time, to measure
    // the rate.
    QTimer m_window;
    QElapsedTimer m_windowClock;
    quint64 m_windowStartBytes = 0;
    bool m_gaveUp = false;
};
