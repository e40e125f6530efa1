/*
 * Replaces a file in a fixed order: flush the new bytes, run the test hook if one is set, rename,
 * flush the folder. A failure up to the rename ends the replacement with false; the last flush
 * does not change the result.
 */
#include "atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The hook lives in a function-local static, made on first use and empty until a test sets one.
std::function<void(const QString &)> &beforeRename()
{
    static std::function<void(const QString &)> s_hook;
    return s_hook;
}

} // namespace

namespace AtomicFile {

bool sync(const QString &path)
{
    QFile file(path);
    // Opened for writing too, because FlushFileBuffers needs a handle with write access.
    if (!file.open(QIODevice::ReadWrite))
        return false;
#ifdef Q_OS_WIN
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle())));
#else
    return ::fsync(file.handle()) == 0;
#endif
}

bool syncFolder(const QString &folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return true;
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
#endif
}

bool replace(const QString &from, const QString &to)
{
    // Renaming first could leave the name on a file whose bytes were lost in a power cut.
    if (!sync(from))
        return false;
    if (beforeRename())
        beforeRename()(to);
#ifdef Q_OS_WIN
    const QString source = QDir::toNativeSeparators(QFileInfo(from).absoluteFilePath());
    const QString target = QDir::toNativeSeparators(QFileInfo(to).absoluteFilePath());
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails, as rename() does across file
    // systems, so both paths must share one.
    if (!MoveFileExW(reinterpret_cast<LPCWSTR>(source.utf16()), reinterpret_cast<LPCWSTR>(target.utf16()),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return false;
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
#endif
    // The new name is in place; a folder that cannot be synced leaves it
    // there, only less sure to survive a power cut.
    syncFolder(QFileInfo(to).absolutePath());
    return true;
}

void setBeforeRenameHook(std::function<void(const QString &to)> hook)
{
    // Passing an empty function turns the hook off again.
    beforeRename() = std::move(hook);
}

} // namespace AtomicFile
