/*
 * Adds a folder of fonts to fontconfig's current configuration, but only once its cache is proven
 * loadable. A mutex guards the set of folders already added, so concurrent calls take turns.
 */
#include "font_directory.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <set>

namespace {

// Lists the installed fonts matching the family; one match is enough.
bool isKnown(FcConfig *config, const std::string &family)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet *fonts = FcFontList(config, pattern, objects);
    const bool known = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return known;
}

} // namespace

namespace FontDirectory {

bool addCached(const std::string &utf8Path, const std::string &family)
{
    static std::mutex mutex;
    static std::set<std::string> added;
    const std::lock_guard lock(mutex);
    // Must precede isKnown(): after a successful call the folder's own fonts make the family
    // known, and a repeated call would answer false.
    if (added.count(utf8Path))
        return true;

    const auto *dir = reinterpret_cast<const FcChar8 *>(utf8Path.c_str());
    FcConfig *config = FcConfigGetCurrent();
    if (isKnown(config, family))
        return false;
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
    // The load served only as proof, so its reference is given back.
    FcDirCacheUnload(cache);
    if (!FcConfigAppFontAddDir(config, dir))
        return false;
    // Recorded only on success, so a failed folder is tried again.
    added.insert(utf8Path);
    return true;
}

} // namespace FontDirectory
