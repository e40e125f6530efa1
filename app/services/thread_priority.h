#pragma once

// The priority of background work (the daily copy, folding the write-ahead
// log into the database): below the UI thread and the stores' workers, for
// the processor and, where the system has it, the disk.
namespace ThreadPriority {

// Lowers the calling thread's priority for good.
void lowerCurrentThread();

} // namespace ThreadPriority
