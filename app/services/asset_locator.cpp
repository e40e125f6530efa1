/*
 * Finds the assets folder by asking the system loader which module holds an address in this code,
 * then taking that module's folder. An empty module folder means the loader gave no answer and
 * selects the path under the program folder. Neither path is checked for existence.
 */
#include "asset_locator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_WIN)
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
#  include <vector>
#elif defined(Q_OS_UNIX)
#  include <dlfcn.h>
#endif

using namespace Qt::StringLiterals;

namespace AssetLocator {
namespace {

// Any object of this module will do to ask the loader where the module is.
const char kAnchor = 0;

QString moduleDir()
{
#if defined(Q_OS_WIN)
    HMODULE module = nullptr;
    // With the from-address flag the name argument is an address, hence the cast. The reference
    // count stays unchanged, so the handle must not be freed.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&kAnchor), &module))
        return {};
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(module, path.data(), DWORD(path.size()));
    // A path that does not fit is cut and reported with the buffer's full size, so a length of
    // 32768 counts as failure.
    if (length == 0 || length >= path.size())
        return {};
    return QFileInfo(QString::fromWCharArray(path.data(), qsizetype(length))).absolutePath();
#elif defined(Q_OS_UNIX)
    Dl_info info{};
    if (dladdr(&kAnchor, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
#else
    return {};
#endif
}

} // namespace

QString assetsDir()
{
    const QString dir = moduleDir();
    if (!dir.isEmpty())
        return QDir(dir).filePath(u"assets"_s);
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"data/assets"_s);
}

} // namespace AssetLocator
