#pragma once

#include <cstdint>
#include <optional>

// The title bar follows the system's app colour mode, read from the per-user
// value "AppsUseLightTheme" under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize.
namespace TitleBarTheme {

// Whether the title bar should be dark for that value: dark for 0, light for
// anything else. No decision (the title bar keeps the system default) when the
// value could not be read.
std::optional<bool> darkModeFor(std::optional<std::uint32_t> appsUseLightTheme);

} // namespace TitleBarTheme
