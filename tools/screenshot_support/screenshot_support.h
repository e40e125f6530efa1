#pragma once

#include <functional>

namespace Screenshots {

// Renders offscreen unless QT_QPA_PLATFORM already names a platform; call
// before the application object exists.
void useOffscreenPlatform();

// Lets animations and queued work run for `ms`; `eachTurn` runs on every
// turn of the loop, for work that has to be waited for as well.
void settle(int ms = 250, const std::function<void()> &eachTurn = {});

} // namespace Screenshots
