#pragma once

#include "serial_job_queue.h"
#include "store_result.h"

#include <QObject>
#include <QPointer>

#include <utility>

namespace StoreJob {

// Runs `work` on `queue`'s worker and hands its value, or the exception it
// threw, to `done` as StoreResult promises: later, on the calling thread, and
// only while `context` exists. Call from the thread that created the queue.
template <typename T, typename Work>
void start(SerialJobQueue &queue, QObject *context, StoreCallback<T> done, Work work)
{
    Q_ASSERT(context || !done);
    queue.enqueue([&queue, guard = QPointer<QObject>(context), done = std::move(done),
                   work = std::move(work)]() mutable {
        StoreResult<T> result = StoreReply::capture<T>(work);
        // The callback and the result move into the reply: both are destroyed
        // on the calling thread, never on the worker.
        if (done)
            queue.reply(guard, [done = std::move(done), result = std::move(result)]() mutable {
                done(std::move(result));
            });
    });
}

} // namespace StoreJob
