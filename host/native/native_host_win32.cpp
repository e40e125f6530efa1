#include "native_host.h"

#include "command_line.h"
#include "title_bar_theme.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <dwmapi.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <io.h>
#include <iostream>

namespace NativeHost {

namespace {

// Resource id of the program's icon group (windows/polanica.rc).
constexpr WORD kProgramIconId = 101;

// DWMWA_USE_IMMERSIVE_DARK_MODE, which older SDK headers do not name.
constexpr DWORD kUseImmersiveDarkMode = 20;

const wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const wchar_t kAppsUseLightTheme[] = L"AppsUseLightTheme";

HWND toHwnd(WindowHandle window)
{
    return reinterpret_cast<HWND>(window);
}

// True when the stream already leads somewhere, e.g. redirected to a file by
// the parent; such a stream is left alone.
bool isConnected(FILE *stream)
{
    const int descriptor = _fileno(stream);
    if (descriptor < 0)
        return false;
    const intptr_t handle = _get_osfhandle(descriptor);
    return handle != -1 && handle != -2;
}

bool reopenOnConsole(FILE *stream)
{
    FILE *reopened = nullptr;
    return freopen_s(&reopened, "CONOUT$", "w", stream) == 0 && reopened != nullptr;
}

std::optional<std::uint32_t> readAppsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kAppsUseLightTheme,
                                        RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

void setIcon(HWND window, WPARAM which, int width, int height)
{
    // LR_SHARED: the system owns the icon, so nothing is leaked on repeat calls.
    HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON,
                             width, height, LR_SHARED);
    if (icon)
        SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
}

} // namespace

void attachConsole()
{
    // A GUI-subsystem program starts without standard streams. Started from a
    // console it writes there; started from a debugger without one it gets a
    // console of its own.
    const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (!attached && !(IsDebuggerPresent() && AllocConsole()))
        return;
    // After attaching, streams that the parent redirected keep their target;
    // a new console takes both.
    if ((!attached || !isConnected(stdout)) && !reopenOnConsole(stdout))
        _dup2(_fileno(stdout), 1);
    if ((!attached || !isConnected(stderr)) && !reopenOnConsole(stderr))
        _dup2(_fileno(stdout), 2);
    // The C++ streams follow the C streams again. (Qt writes through the C
    // streams, so it needs no resynchronising of its own.)
    std::ios::sync_with_stdio();
}

void startFontWarmUp() { }

void waitForFontWarmUp() { }

void startLibraryPreload(const std::string &) { }

bool initializeComApartment()
{
    // Succeeds also when the thread is already in a single-threaded apartment
    // (S_FALSE); either way one CoUninitialize is owed.
    return SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void uninitializeComApartment()
{
    CoUninitialize();
}

std::vector<std::string> entryArguments(int, const char *const *)
{
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return {};
    std::vector<std::u16string> wide;
    wide.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const wchar_t *argument = arguments[i];
        wide.emplace_back(argument, argument + std::wcslen(argument));
    }
    LocalFree(arguments);
    return CommandLine::entryArguments(wide);
}

void enableNonClientDpiScaling(WindowHandle window)
{
    // Looked up at run time: Windows 10 before the Anniversary Update lacks it.
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (!user32)
        return;
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI *)(HWND);
    const FARPROC address = GetProcAddress(user32, "EnableNonClientDpiScaling");
    if (address) {
        EnableNonClientDpiScalingFunction enable = nullptr;
        static_assert(sizeof(enable) == sizeof(address));
        std::memcpy(&enable, &address, sizeof(enable));
        enable(toHwnd(window));
    }
    FreeLibrary(user32);
}

bool applyTitleBarTheme(WindowHandle window)
{
    const std::optional<bool> dark = TitleBarTheme::darkModeFor(readAppsUseLightTheme());
    if (!dark)
        return false;
    const BOOL value = *dark ? TRUE : FALSE;
    return SUCCEEDED(DwmSetWindowAttribute(toHwnd(window), kUseImmersiveDarkMode, &value, sizeof(value)));
}

std::optional<WindowPlacement::Rect> workAreaNear(int x, int y)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    const HMONITOR monitor = MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return std::nullopt;
    const RECT &work = info.rcWork;
    return WindowPlacement::Rect{work.left, work.top, work.right - work.left, work.bottom - work.top};
}

std::optional<WindowPlacement::Margins> frameMargins(WindowHandle window)
{
    const HWND hwnd = toHwnd(window);
    RECT frame{};
    RECT client{};
    if (!GetWindowRect(hwnd, &frame) || !GetClientRect(hwnd, &client))
        return std::nullopt;
    POINT topLeft{0, 0};
    ClientToScreen(hwnd, &topLeft);
    return WindowPlacement::Margins{topLeft.x - frame.left, topLeft.y - frame.top,
                                    frame.right - (topLeft.x + client.right), frame.bottom - (topLeft.y + client.bottom)};
}

bool setFrameGeometry(WindowHandle window, const WindowPlacement::Rect &frame)
{
    return SetWindowPos(toHwnd(window), nullptr, frame.x, frame.y, frame.width, frame.height,
                        SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE)
        != FALSE;
}

void setProgramIcon(WindowHandle window)
{
    const HWND hwnd = toHwnd(window);
    setIcon(hwnd, ICON_BIG, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    setIcon(hwnd, ICON_SMALL, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
}

NativeMessage classifyMessage(const void *message)
{
    const MSG *msg = static_cast<const MSG *>(message);
    NativeMessage result;
    result.window = reinterpret_cast<WindowHandle>(msg->hwnd);
    switch (msg->message) {
    case WM_NCCREATE:
        result.kind = MessageKind::NonClientCreate;
        break;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        result.kind = MessageKind::ThemeChanged;
        break;
    case WM_SETTINGCHANGE: {
        // The app colour mode arrives as the setting "ImmersiveColorSet".
        const auto *setting = reinterpret_cast<const wchar_t *>(msg->lParam);
        if (setting && std::wcscmp(setting, L"ImmersiveColorSet") == 0)
            result.kind = MessageKind::ThemeChanged;
        break;
    }
    default:
        break;
    }
    return result;
}

} // namespace NativeHost
