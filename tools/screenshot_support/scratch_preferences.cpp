/*
 * Ties the global store pointer to an object's lifetime: teardown drains draft writes, clears the
 * pointer, then destroys the store before its folder.
 */
#include "scratch_preferences.h"

#include "services/lifestyle_draft_store.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace Screenshots {

ScratchPreferences::ScratchPreferences()
    : m_store(QDir(m_dir.path()).filePath(u"preferences.sqlite3"_s))
{
    PreferencesStore::setInstance(&m_store);
}

ScratchPreferences::~ScratchPreferences()
{
    LifestyleDraftStore::waitForPendingWrites();
    PreferencesStore::setInstance(nullptr);
}

} // namespace Screenshots
