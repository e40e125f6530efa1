#pragma once

#include "services/sqlite_preferences_store.h"

#include <QTemporaryDir>

namespace Screenshots {

// A preferences store in a temporary folder, installed as the store for as
// long as it lives, so that a tool never touches the user's own answers.
// On the way out it waits for draft writes still running against it.
class ScratchPreferences final
{
public:
    ScratchPreferences();
    ~ScratchPreferences();
    Q_DISABLE_COPY_MOVE(ScratchPreferences)

    SqlitePreferencesStore &store() { return m_store; }

private:
    QTemporaryDir m_dir;
    SqlitePreferencesStore m_store;
};

} // namespace Screenshots
