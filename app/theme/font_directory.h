#pragma once

#include <string>

// Makes the fonts of a folder known to the system's font lookup through its
// own cache, where the platform has one (fontconfig): the first start scans the
// files and writes the cache, later starts only map it. The cache is judged
// fresh by the folder's modification time, as fontconfig judges its own. Qt
// lists such fonts as it lists installed ones, provided its font database is
// filled afterwards. Kept free of Qt.
namespace FontDirectory {

// Adds `utf8Path` to the lookup's configuration of the moment, once: a later
// call for the same folder answers true without adding it again. False, with
// nothing added, where there is no such lookup, when a font of `family` is
// known to it already (an installed version, which the caller's own
// registration should then override), or when the folder cannot be scanned or
// its cache not written (then every start would scan the files again).
bool addCached(const std::string &utf8Path, const std::string &family);

} // namespace FontDirectory
