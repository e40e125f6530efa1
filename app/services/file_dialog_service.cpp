/*
 * Holds the file dialog service in use as one unowned, program-wide pointer.
 */
#include "file_dialog_service.h"

namespace {
FileDialogService *g_current = nullptr;
}

FileDialogService *FileDialogService::current()
{
    return g_current;
}

void FileDialogService::setCurrent(FileDialogService *service)
{
    g_current = service;
}
