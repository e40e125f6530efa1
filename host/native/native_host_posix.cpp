#include "native_host.h"

#include <fontconfig/fontconfig.h>

#include <thread>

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
}

} // namespace NativeHost
