#pragma once

class SerialJobQueue;

// The workers the stores run on, so that reading, parsing and writing tens of
// megabytes of JSON never holds up the UI thread. Each runs its jobs one at a
// time, in the order they were started. Create and use them from the UI
// thread only.
//
// The workers end with the application object: its destructor lets every job
// started so far finish and joins the threads. A program that uses the stores
// without a QCoreApplication calls waitUntilIdle() before it returns.
namespace StoreQueues {

// Telephone-keyed drafts and the machine's lifestyle draft share one worker:
// a draft save writes both, and the lifestyle draft's writes must land in the
// order of the saves, whichever store started them.
SerialJobQueue &drafts();
// The saved hearings.
SerialJobQueue &savedHearings();
// Backups the user makes, inspects and restores: their reads of a large or
// hostile file never hold up a save.
SerialJobQueue &backups();
// The daily automatic copy, at low priority. It gives way to the two
// workers above (foregroundBusy()) and is abandoned when the application
// ends (isClosing()).
SerialJobQueue &dailyCopy();

// Whether the drafts' or the saved hearings' worker has work; from any
// thread.
bool foregroundBusy();
// Whether the workers are being ended; from any thread.
bool isClosing();

// Blocks until every job started on any worker so far has finished: for
// tests and for the application's shutdown, never for a page.
void waitUntilIdle();

} // namespace StoreQueues
