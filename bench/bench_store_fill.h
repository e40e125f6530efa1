#pragma once

#include "services/preferences_store.h"

#include <QList>

#include <memory>

namespace BenchData {

// Writes `saved` typical interviews ("id-0", "id-1", …) and `drafts` telephone
// drafts (of the records after them) into `store` as rows, the way the
// program keeps them, in one transaction; no earlier format is left to move
// on a benchmark's first operation, and the write-ahead log of the fill is
// folded in and started again. The memory used to build them is handed
// back to the system, so that a process's size afterwards is its own.
void fillStore(PreferencesStore &store, int saved, int drafts);

// The store of `saved` interviews a benchmark runs on (a class with
// `explicit Store(int saved)` and `saved()`): one at a time, the previous one
// dropped when another size is asked for.
template<typename Store>
Store &storeOfSize(int saved)
{
    static std::unique_ptr<Store> s_store;
    if (!s_store || s_store->saved() != saved) {
        s_store.reset();
        s_store = std::make_unique<Store>(saved);
    }
    return *s_store;
}

// The numbers of saved interviews to run at: POLANICA_BENCH_SAVED
// ("1000,10000,…"), or 10,000.
QList<int> storeSizes();

} // namespace BenchData
