#include "toolkit/afterfirstpaint.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

AfterFirstPaint::AfterFirstPaint(QWidget *window, int pauseMs, int fallbackMs, QObject *parent)
    : QObject(parent), m_window(window ? window->windowHandle() : nullptr), m_pauseMs(pauseMs)
{
    m_fallback.setSingleShot(true);
    m_fallback.setInterval(fallbackMs);
    connect(&m_fallback, &QTimer::timeout, this, &AfterFirstPaint::runNow);
    m_fallback.start();
    if (m_window)
        m_window->installEventFilter(this);
}

void AfterFirstPaint::add(std::function<void()> job)
{
    if (m_done)
        job();
    else
        m_jobs.append(std::move(job));
}

void AfterFirstPaint::runNow()
{
    if (m_done)
        return;
    m_done = true;
    m_fallback.stop();
    if (m_window)
        m_window->removeEventFilter(this);
    // A job may add another: it runs at once, since this is done.
    const QList<std::function<void()>> jobs = std::exchange(m_jobs, {});
    for (const std::function<void()> &job : jobs)
        job();
}

bool AfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    // The window draws and flushes while it handles this event; the pause
    // is counted from it.
    if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed() && !m_exposed && !m_done) {
        m_exposed = true;
        QTimer::singleShot(m_pauseMs, this, &AfterFirstPaint::runNow);
    }
    return QObject::eventFilter(watched, event);
}
