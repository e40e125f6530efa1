// Links every function of the host's Win32 layer into a Windows program. It
// is built, never run: the build proves that the layer compiles and that its
// imports resolve.

#include "native_host.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    NativeHost::attachConsole();
    const bool com = NativeHost::initializeComApartment();
    const std::vector<std::string> arguments = NativeHost::entryArguments(0, nullptr);
    const NativeHost::WindowHandle window = reinterpret_cast<NativeHost::WindowHandle>(GetDesktopWindow());
    NativeHost::enableNonClientDpiScaling(window);
    NativeHost::applyTitleBarTheme(window);
    NativeHost::setProgramIcon(window);
    if (const auto margins = NativeHost::frameMargins(window))
        (void)WindowPlacement::client({10, 10, 1280, 720}, *margins);
    if (const auto work = NativeHost::workAreaNear(10, 10))
        NativeHost::setFrameGeometry(window, WindowPlacement::frame({10, 10, 1280, 720}, 1.5, *work));
    MSG message{};
    const NativeHost::NativeMessage kind = NativeHost::classifyMessage(&message);
    if (com)
        NativeHost::uninitializeComApartment();
    return static_cast<int>(arguments.size()) + static_cast<int>(kind.kind);
}
