#include "file_identity.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#include <QFile>
#endif

namespace FileIdentity {

std::optional<Id> of(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
#ifdef Q_OS_WIN
    const QString native = QDir::toNativeSeparators(path);
    // No access asked for, every sharing allowed: the handle neither blocks
    // nor breaks what SQLite or anyone else does with the file; a folder
    // opens only with backup semantics.
    HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(native.utf16()), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return Id{info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
    struct stat status{};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return Id{quint64(status.st_dev), quint64(status.st_ino)};
#endif
}

bool same(const QString &a, const QString &b)
{
    const std::optional<Id> first = of(a);
    return first && first == of(b);
}

} // namespace FileIdentity
