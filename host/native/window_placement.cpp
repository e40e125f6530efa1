#include "window_placement.h"

#include <algorithm>
#include <cmath>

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

Rect client(Rect frame, Margins margins)
{
    return {frame.x + margins.left, frame.y + margins.top, frame.width - margins.left - margins.right,
            frame.height - margins.top - margins.bottom};
}

Rect toLogical(Rect physical, double scale, int originX, int originY)
{
    // Qt rounds each coordinate and each length to whole pixels.
    const auto scaled = [scale](int value) { return static_cast<int>(std::lround(value / scale)); };
    return {originX + scaled(physical.x - originX), originY + scaled(physical.y - originY), scaled(physical.width),
            scaled(physical.height)};
}

} // namespace WindowPlacement
