#pragma once

#include "services/preferences_store.h"

#include <QList>

namespace BenchData {

// Writes `saved` typical interviews ("id-0", "id-1", …) and `drafts` telephone
// drafts (of the records after them) into `store` as rows, the way the
// program keeps them, in one transaction; no earlier format is left to move
// on a benchmark's first operation, and the write-ahead log of the fill is
// folded in and started again. The memory used to build them is handed
// back to the system, so that a process's size afterwards is its own.
void fillStore(PreferencesStore &store, int saved, int drafts);

// The numbers of saved interviews to run at: POLANICA_BENCH_SAVED
// ("1000,10000,…"), or 10,000.
QList<int> storeSizes();

} // namespace BenchData
