#pragma once

#include "file_opener.h"

// Opens files through the desktop services of the platform.
class DesktopFileOpener final : public FileOpener
{
public:
    DesktopFileOpener() = default;

    bool openFile(const QString &path) override;
};
