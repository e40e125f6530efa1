#include "font_directory.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <set>

namespace FontDirectory {

bool addCached(const std::string &utf8Path)
{
    static std::mutex mutex;
    static std::set<std::string> added;
    const std::lock_guard lock(mutex);
    if (added.count(utf8Path))
        return true;

    const auto *dir = reinterpret_cast<const FcChar8 *>(utf8Path.c_str());
    FcConfig *config = FcConfigGetCurrent();
    FcCache *cache = FcDirCacheLoad(dir, config, nullptr);
    if (!cache) {
        // Missing, or stale after the folder changed: the scan writes the cache
        // that later starts read. Loaded again, it shows that it was written.
        if (FcCache *scanned = FcDirCacheRead(dir, FcTrue, config))
            FcDirCacheUnload(scanned);
        else
            return false;
        cache = FcDirCacheLoad(dir, config, nullptr);
        if (!cache)
            return false;
    }
    FcDirCacheUnload(cache);
    if (!FcConfigAppFontAddDir(config, dir))
        return false;
    added.insert(utf8Path);
    return true;
}

} // namespace FontDirectory
