#include "platform/backgroundtask.h"

#include <QThread>

namespace {
class WorkThread : public QThread {
public:
    explicit WorkThread(std::function<void()> work) : m_work(std::move(work)) {}

protected:
    void run() override { m_work(); }

private:
    std::function<void()> m_work;
};
} // namespace

BackgroundTask::BackgroundTask(std::function<void()> work) : m_thread(std::make_unique<WorkThread>(std::move(work)))
{
    m_thread->start();
}

BackgroundTask::~BackgroundTask() { wait(); }

bool BackgroundTask::isDone() const
{
    // The thread's end is seen under its lock, which orders what the work
    // wrote before what the caller reads next.
    return m_thread->isFinished();
}

void BackgroundTask::wait() { m_thread->wait(); }
