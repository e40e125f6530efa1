#include "window_placement.h"

#include <algorithm>

namespace WindowPlacement {

Rect frame(Rect logical, double scale, Rect workArea)
{
    Rect result{static_cast<int>(logical.x * scale), static_cast<int>(logical.y * scale),
                static_cast<int>(logical.width * scale), static_cast<int>(logical.height * scale)};
    if (workArea.width <= 0 || workArea.height <= 0)
        return result;
    const int right = workArea.x + workArea.width;
    const int bottom = workArea.y + workArea.height;
    result.x = std::clamp(result.x, workArea.x, right - 1);
    result.y = std::clamp(result.y, workArea.y, bottom - 1);
    result.width = std::min(result.width, right - result.x);
    result.height = std::min(result.height, bottom - result.y);
    return result;
}

} // namespace WindowPlacement
