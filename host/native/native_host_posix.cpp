#include "native_host.h"

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <thread>
#include <utility>

// Outside Windows the process already has its standard streams, needs no COM
// and no title-bar theme, and takes its arguments in the locale's encoding,
// which the program assumes to be UTF-8, as Qt does.

namespace NativeHost {

void attachConsole() { }

bool initializeComApartment()
{
    return false;
}

void uninitializeComApartment() { }

std::vector<std::string> entryArguments(int argc, const char *const *argv)
{
    std::vector<std::string> result;
    for (int i = 1; i < argc; ++i)
        result.emplace_back(argv[i]);
    return result;
}

void enableNonClientDpiScaling(WindowHandle) { }

bool applyTitleBarTheme(WindowHandle)
{
    return false;
}

std::optional<WindowPlacement::Rect> workAreaNear(int, int)
{
    return std::nullopt;
}

std::optional<WindowPlacement::Margins> frameMargins(WindowHandle)
{
    return std::nullopt;
}

bool setFrameGeometry(WindowHandle, const WindowPlacement::Rect &)
{
    return false;
}

void setProgramIcon(WindowHandle) { }

NativeMessage classifyMessage(const void *)
{
    return {};
}

namespace {
std::thread &fontWarmUpThread()
{
    static std::thread thread;
    return thread;
}

std::thread &libraryPreloadThread()
{
    static std::thread thread;
    return thread;
}

void *&preloadedLibrary()
{
    static void *handle = nullptr;
    return handle;
}
} // namespace

void startFontWarmUp()
{
    // fontconfig makes its configuration once, atomically: whichever thread
    // comes first does the work, a later caller takes the finished one.
    if (!fontWarmUpThread().joinable())
        fontWarmUpThread() = std::thread([] { FcInit(); });
}

void waitForFontWarmUp()
{
    if (fontWarmUpThread().joinable())
        fontWarmUpThread().join();
    if (libraryPreloadThread().joinable())
        libraryPreloadThread().join();
    // The engine holds its own reference, if it loaded the library.
    if (void *handle = std::exchange(preloadedLibrary(), nullptr))
        dlclose(handle);
}

void startLibraryPreload(const std::string &path)
{
    if (libraryPreloadThread().joinable())
        return;
    std::string file = path;
    if (file.empty() || file.front() != '/') {
        char program[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
        if (length <= 0)
            return;
        std::string folder(program, std::size_t(length));
        file = folder.substr(0, folder.rfind('/') + 1) + path;
    }
    // As the engine loads it (QLibrary: lazy binding, local symbols), so
    // that its load only takes a reference.
    libraryPreloadThread() = std::thread([file] { preloadedLibrary() = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL); });
}

} // namespace NativeHost
