#include "serial_job_queue.h"

#include "thread_priority.h"

SerialJobQueue::SerialJobQueue(Priority priority)
    : m_owner(std::make_unique<QObject>())
    , m_thread([this, priority] { run(priority); })
{
}

SerialJobQueue::~SerialJobQueue()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
    // Replies still posted to m_owner are dropped with it.
}

void SerialJobQueue::enqueue(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        m_busy.fetch_add(1, std::memory_order_release);
    }
    m_wake.notify_one();
}

void SerialJobQueue::reply(const QPointer<QObject> &context, std::function<void()> reply)
{
    // Posting to m_owner is safe from here: it outlives the worker thread.
    // The guard is only read in the owning thread, where contexts are deleted.
    QMetaObject::invokeMethod(
        m_owner.get(),
        [context, reply = std::move(reply)] {
            if (context)
                reply();
        },
        Qt::QueuedConnection);
}

void SerialJobQueue::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_running; });
}

void SerialJobQueue::run(Priority priority)
{
    if (priority == Priority::Background)
        ThreadPriority::lowerCurrentThread();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty())
            return; // stopping, and every job is done
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        lock.unlock();
        job();
        job = nullptr; // release captured data outside the lock
        lock.lock();
        m_running = false;
        m_busy.fetch_sub(1, std::memory_order_release);
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}
