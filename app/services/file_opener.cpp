/*
 * Chooses the opener in use: the installed one, else a desktop opener created when first needed.
 */
#include "file_opener.h"

#include "desktop_file_opener.h"

namespace {
FileOpener *g_current = nullptr;
}

FileOpener &FileOpener::current()
{
    if (g_current)
        return *g_current;
    static DesktopFileOpener desktop;
    return desktop;
}

void FileOpener::setCurrent(FileOpener *opener)
{
    g_current = opener;
}
