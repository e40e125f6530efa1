#include "preferences_store.h"

#include "sqlite_preferences_store.h"

#include <atomic>

namespace {

std::atomic<PreferencesStore *> s_installed{nullptr};

} // namespace

PreferencesStore &PreferencesStore::instance()
{
    if (PreferencesStore *store = s_installed.load(std::memory_order_acquire))
        return *store;
    // Opened lazily: nothing touches the disk before a store is first asked.
    static SqlitePreferencesStore s_default(SqlitePreferencesStore::defaultPath());
    return s_default;
}

void PreferencesStore::setInstance(PreferencesStore *store)
{
    s_installed.store(store, std::memory_order_release);
}
