#pragma once
// Ending by a signal is ending like a Quit: SIGTERM (a session that ends,
// kill), SIGHUP (a terminal or display that goes away) and SIGINT (Ctrl+C)
// leave the event loop, so the program shuts down as usual and deletes the
// downloads marked for it. The handler itself only writes a byte to a pipe;
// a second signal of a kind while the first is handled ends the program at
// once, for a shutdown that hangs.
#include <QObject>

class QSocketNotifier;

class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;
    // False when the pipe could not be made; the signals then keep their
    // default action.
    bool isActive() const { return m_notifier != nullptr; }

signals:
    void quitRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

// A file past the size limit is a failed write (EFBIG), not the end of the
// program; set before anything is written.
void ignoreFileSizeSignal();
