#pragma once

#include <string>

// Makes the fonts of a folder known to the system's font lookup through its
// own cache, where the platform has one (fontconfig): the first start scans the
// files and writes the cache, later starts only map it. Qt lists such fonts as
// it lists installed ones, provided its font database is filled afterwards.
// Kept free of Qt.
namespace FontDirectory {

// Adds `utf8Path` once per process. False, with nothing added, where there is
// no such lookup or when the folder cannot be scanned or its cache not written
// (then every start would scan the files again).
bool addCached(const std::string &utf8Path);

} // namespace FontDirectory
