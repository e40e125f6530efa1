/*
 * Stands in without a font cache: adds nothing, answers false.
 */
#include "font_directory.h"

namespace FontDirectory {

bool addCached(const std::string &, const std::string &)
{
    return false;
}

} // namespace FontDirectory
