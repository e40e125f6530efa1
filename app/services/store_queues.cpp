#include "store_queues.h"

#include "preferences_store.h"
#include "serial_job_queue.h"

#include <QCoreApplication>

namespace {

// Jobs started just before the application object goes away still land.
void drainOnExit()
{
    [[maybe_unused]] static const bool s_registered = [] {
        qAddPostRoutine(&StoreQueues::waitUntilIdle);
        return true;
    }();
}

} // namespace

namespace StoreQueues {

SerialJobQueue &drafts()
{
    // The default store is created first so that it is destroyed after the
    // worker threads that use it.
    PreferencesStore::instance();
    static SerialJobQueue s_queue;
    drainOnExit();
    return s_queue;
}

SerialJobQueue &savedHearings()
{
    PreferencesStore::instance();
    static SerialJobQueue s_queue;
    drainOnExit();
    return s_queue;
}

void waitUntilIdle()
{
    drafts().waitUntilIdle();
    savedHearings().waitUntilIdle();
}

} // namespace StoreQueues
