#pragma once

// Where the program's window goes: its frame (title bar and borders
// included) at the origin and with the size asked for, both given in logical
// pixels and multiplied by the monitor's scale factor (truncated to whole
// pixels), and never larger than the monitor's work area (the monitor less
// the taskbar): a frame that would stick out is shrunk to end at the work
// area's edges, and an origin outside the work area is moved onto it first.

namespace WindowPlacement {

struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Rect &, const Rect &) = default;
};

struct Margins
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The frame in physical pixels for `logical` at `scale` on a monitor whose
// work area is `workArea` (physical pixels).
Rect frame(Rect logical, double scale, Rect workArea);

// The client area inside `frame` with the frame's `margins`.
Rect client(Rect frame, Margins margins);

// The logical rectangle that Qt maps onto `physical` (to the pixel, or the
// nearest whole logical pixels) on a screen at `scale` whose top-left corner,
// which Qt leaves unscaled, is at (originX, originY).
Rect toLogical(Rect physical, double scale, int originX, int originY);

} // namespace WindowPlacement
