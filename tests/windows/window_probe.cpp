// Finds the visible top-level window of the given title, prints where
// Windows has it, then asks it to close (WM_CLOSE, as its close button does):
//
//   frame X Y WIDTH HEIGHT      GetWindowRect, the frame included
//   client X Y WIDTH HEIGHT     the client area, in screen coordinates
//   workarea X Y WIDTH HEIGHT   the work area of the window's monitor
//   dpi N                       the window's DPI
//
// Usage: window_probe <title> <seconds to wait>. Exit code 0 once the close
// was asked for, 1 when no such window showed in time.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The environment's text (UTF-8 here) as UTF-16.
std::wstring wide(const char *utf8)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length > 0 ? length - 1 : 0), L'\0');
    if (length > 1)
        MultiByteToWideChar(CP_UTF8, 0, utf8, -1, result.data(), length);
    return result;
}

void print(const char *what, const RECT &r)
{
    std::printf("%s %ld %ld %ld %ld\n", what, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: window_probe <title> <seconds>\n", stderr);
        return 2;
    }
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // The title from the UTF-16 command line: argv is in the ANSI code page.
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count != 3)
        return 2;
    const std::wstring title = arguments[1];
    LocalFree(arguments);
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(std::atoi(argv[2])) * 1000;
    HWND window = nullptr;
    while (!(window = FindWindowW(nullptr, title.c_str())) || !IsWindowVisible(window)) {
        if (GetTickCount() > deadline) {
            std::fputs("window_probe: no such window\n", stderr);
            return 1;
        }
        Sleep(100);
    }
    // Shown after its first frame; a moment more for the desktop to draw it.
    Sleep(1500);
    RECT frame{};
    GetWindowRect(window, &frame);
    RECT client{};
    GetClientRect(window, &client);
    POINT topLeft{client.left, client.top};
    ClientToScreen(window, &topLeft);
    OffsetRect(&client, topLeft.x, topLeft.y);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    print("frame", frame);
    print("client", client);
    print("workarea", monitor.rcWork);
    std::printf("dpi %u\n", GetDpiForWindow(window));
    std::fflush(stdout);
    // Time for a screenshot of the desktop before the window goes.
    if (const char *pause = std::getenv("WINDOW_PROBE_PAUSE_FILE")) {
        const std::wstring flag = wide(pause);
        while (GetFileAttributesW(flag.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount() < deadline + 60000)
            Sleep(100);
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}
