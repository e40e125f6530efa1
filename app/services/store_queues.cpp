#include "store_queues.h"

#include "preferences_store.h"
#include "serial_job_queue.h"

#include <QCoreApplication>

#include <atomic>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#ifdef Q_CC_MINGW
// MinGW frees a thread's emulated thread_local storage before the destructors
// of its thread_local objects run, and QRegularExpression keeps its JIT stack
// in one: a worker that matched a JIT-compiled pattern (every stored date is
// read with one) may crash as it ends. Without the JIT no thread makes that
// object. Qt reads the switch once, with the first pattern: set at load (a
// program that loads this library late sets it itself, before Qt starts).
[[maybe_unused]] const bool s_regexJitOff = [] {
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_REGEXP_JIT"))
        qputenv("QT_ENABLE_REGEXP_JIT", "0");
    return true;
}();
#endif

struct Queues
{
    SerialJobQueue drafts;
    SerialJobQueue savedHearings;
    SerialJobQueue backups;
    // Declared last, so ended first: its job asks the others whether they
    // are busy.
    SerialJobQueue dailyCopy{SerialJobQueue::Priority::Background};
};

// Created on first use; UI thread only.
Queues *s_queues = nullptr;
// Read by the daily copy's worker, which outlives nothing it asks.
std::atomic<Queues *> s_running{nullptr};
std::atomic<bool> s_closing{false};

// Runs as the application object is destroyed: jobs started just before still
// land, and the threads are joined while the program is whole. Joining from a
// static destructor would run under the Windows loader lock as the library
// unloads, where a thread can never finish.
void endQueues()
{
    s_closing = true;
    Queues *queues = std::exchange(s_queues, nullptr);
    delete queues;
    s_running = nullptr;
    s_closing = false;
}

Queues &queues()
{
    if (!s_queues) {
#if defined(__GLIBC__)
        // The workers build lists of a hundred thousand rows in small blocks,
        // freed later on another thread into the worker's arena. With glibc's
        // fast bins the worker's next large block then sorts every one of
        // them first: 45 ms on the save after the list's read at 100,000
        // interviews. Without them nothing is left to sort (and the read
        // itself is a third faster).
        mallopt(M_MXFAST, 0);
#endif
        // The default store is created first so that it outlives the workers
        // that use it, also where no application object ever ends them.
        PreferencesStore::instance();
        s_queues = new Queues;
        s_running = s_queues;
        // Post routines are called once each; a later application object
        // gets workers of its own.
        qAddPostRoutine(&endQueues);
    }
    return *s_queues;
}

} // namespace

namespace StoreQueues {

SerialJobQueue &drafts()
{
    return queues().drafts;
}

SerialJobQueue &savedHearings()
{
    return queues().savedHearings;
}

SerialJobQueue &backups()
{
    return queues().backups;
}

SerialJobQueue &dailyCopy()
{
    return queues().dailyCopy;
}

bool foregroundBusy()
{
    const Queues *running = s_running.load(std::memory_order_acquire);
    return running && (running->drafts.isBusy() || running->savedHearings.isBusy());
}

bool isClosing()
{
    return s_closing.load(std::memory_order_acquire);
}

void waitUntilIdle()
{
    if (!s_queues)
        return;
    s_queues->dailyCopy.waitUntilIdle();
    s_queues->backups.waitUntilIdle();
    s_queues->drafts.waitUntilIdle();
    s_queues->savedHearings.waitUntilIdle();
}

} // namespace StoreQueues
