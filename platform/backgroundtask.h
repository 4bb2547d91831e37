#pragma once
// A piece of work run on a thread of its own from the moment it is made,
// for a start that need not wait for it: whoever needs what it made waits
// for it, and reads what it wrote only then. Going away waits for it too.
//
// A plain thread rather than std::async: a future's result is handed over
// through thread-local state of the C++ library, which would make the
// program link the dynamic loader itself.
#include <functional>
#include <memory>

class QThread;

class BackgroundTask {
public:
    explicit BackgroundTask(std::function<void()> work);
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask &) = delete;
    BackgroundTask &operator=(const BackgroundTask &) = delete;

    // Whether the work has ended; what it wrote may be read once this is
    // true, or once wait() returned.
    bool isDone() const;
    void wait();

private:
    std::unique_ptr<QThread> m_thread;
};
