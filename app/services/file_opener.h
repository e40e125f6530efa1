#pragma once

#include <QString>
#include <QtGlobal>

// Opens files with the application the system associates with them.
class FileOpener
{
public:
    FileOpener() = default;
    virtual ~FileOpener() = default;
    Q_DISABLE_COPY_MOVE(FileOpener)

    // Hands `path` to the system; returns when the request has been handed
    // over, true when the system accepted it.
    virtual bool openFile(const QString &path) = 0;

    // The opener in use: the desktop's unless one was installed.
    static FileOpener &current();
    // Installs `opener` (not owned); nullptr restores the desktop's.
    static void setCurrent(FileOpener *opener);
};
