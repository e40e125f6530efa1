#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Runs jobs one at a time, in the order they were queued, on one worker
// thread of its own, and hands their replies back to the thread that created
// the queue. Destroying the queue finishes every queued job first.
class SerialJobQueue final
{
public:
    enum class Priority {
        Normal,
        // ThreadPriority::lowerCurrentThread(): work no one waits for.
        Background,
    };

    explicit SerialJobQueue(Priority priority = Priority::Normal);
    ~SerialJobQueue();
    Q_DISABLE_COPY_MOVE(SerialJobQueue)

    // Call from the owning thread.
    void enqueue(std::function<void()> job);

    // Call from a job: runs `reply` later in the owning thread's event loop,
    // unless `context` has been destroyed by then.
    void reply(const QPointer<QObject> &context, std::function<void()> reply);

    // Blocks until every job queued so far has finished. For shutdown and
    // tests; the UI never waits here.
    void waitUntilIdle();

    // Whether a job is queued or running; from any thread.
    bool isBusy() const { return m_busy.load(std::memory_order_acquire) > 0; }

private:
    void run(Priority priority);

    std::unique_ptr<QObject> m_owner; // lives in the owning thread; receives replies
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;
    bool m_stopping = false;
    // Jobs queued and not yet finished.
    std::atomic<int> m_busy{0};
    std::thread m_thread;
};
