#include "title_bar_theme.h"

namespace TitleBarTheme {

std::optional<bool> darkModeFor(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

} // namespace TitleBarTheme
