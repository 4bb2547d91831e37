#pragma once
// Work a start can leave until its window is on the screen: run a pause
// after the window's first exposure was drawn (the first window's contents
// usually arrive within it, and are drawn without waiting for this work),
// or after a fallback delay for a window that is never exposed (a
// minimized start, a platform without a screen). Each job runs once.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;
class QWindow;

class AfterFirstPaint : public QObject {
    Q_OBJECT
public:
    // window: a shown top-level widget.
    AfterFirstPaint(QWidget *window, int pauseMs, int fallbackMs, QObject *parent = nullptr);

    void add(std::function<void()> job);
    // Runs what is waiting now, as when something needs it early.
    void runNow();
    bool done() const { return m_done; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWindow> m_window;
    QList<std::function<void()>> m_jobs;
    QTimer m_fallback;
    int m_pauseMs = 0;
    bool m_exposed = false;
    bool m_done = false;
};
