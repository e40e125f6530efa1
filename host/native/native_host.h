#pragma once

// The host program's dealings with the operating system, kept free of Qt so
// that the Windows half compiles with nothing but the Windows SDK. Each
// function has a Win32 implementation (native_host_win32.cpp) and a POSIX one
// (native_host_posix.cpp) that does nothing or the obvious equivalent.

#include "window_placement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace NativeHost {

// A native top-level window: an HWND on Windows, an X11 window id elsewhere.
using WindowHandle = std::uintptr_t;

enum class MessageKind {
    Other,
    // WM_NCCREATE of a window being created.
    NonClientCreate,
    // The system's app colour mode (light/dark) or colourisation changed.
    ThemeChanged,
};

struct NativeMessage
{
    MessageKind kind = MessageKind::Other;
    WindowHandle window = 0;
};

// Lets a GUI program write to a console: the parent process's when it has one,
// a new one when there is none and a debugger is attached.
void attachConsole();

// COM for the calling thread as a single-threaded apartment. Returns whether
// the matching uninitializeComApartment() is owed.
bool initializeComApartment();
void uninitializeComApartment();

// The program's command-line arguments after the program path, as UTF-8. On
// Windows they are read from the process's own command line (argc and argv
// are ignored there), so that arguments outside the ANSI code page survive.
std::vector<std::string> entryArguments(int argc, const char *const *argv);

// Scales the non-client area (title bar, borders) with the monitor's DPI.
// Only valid while the window handles WM_NCCREATE. The function is looked up
// at run time; where the system lacks it nothing happens.
void enableNonClientDpiScaling(WindowHandle window);

// Gives the title bar the system's app colour mode (dark when
// "AppsUseLightTheme" is 0). Returns false, changing nothing, when the setting
// cannot be read or applied.
bool applyTitleBarTheme(WindowHandle window);

// The work area (the monitor less the taskbar) of the monitor nearest the
// point, in physical pixels; nothing where the system has no such call.
std::optional<WindowPlacement::Rect> workAreaNear(int x, int y);

// The widths of the window's frame (title bar and borders) in physical
// pixels; nothing where the system has no such call.
std::optional<WindowPlacement::Margins> frameMargins(WindowHandle window);

// Moves and sizes the window's frame, title bar and borders included, in
// physical pixels, without showing or activating it. Returns false where the
// system has no such call (the caller places the window through Qt).
bool setFrameGeometry(WindowHandle window, const WindowPlacement::Rect &frame);

// Sets the window's large and small icons from the program's icon group 101.
void setProgramIcon(WindowHandle window);

// Sorts a native message (a MSG on Windows) into what the host reacts to.
NativeMessage classifyMessage(const void *message);

// Starts, on a thread of its own, the set-up of the system's font lookup that
// the first text drawn waits for: fontconfig's configuration and font list on
// Linux (as long as creating the application object), which would otherwise be
// read on the UI thread when the app registers its fonts. Nothing on Windows.
// waitForFontWarmUp() joins the thread (and that of startLibraryPreload);
// call it before the program ends.
void startFontWarmUp();
void waitForFontWarmUp();

// Starts loading the application library `path` (relative to the program's
// folder unless absolute) on a thread of its own, while the application
// object is made: the loader maps it and the libraries it needs and applies
// their relocations meanwhile, and the engine's own load then finds it
// loaded. Nothing on Windows, where the loader lock would only serialise it.
void startLibraryPreload(const std::string &path);

} // namespace NativeHost
