#pragma once

#include "app_export.h"

#include <QMargins>

// Page margins of the full-window pages.
//
// A desktop window has no safe-area inset and no on-screen keyboard covering
// it, so both margins are 20 / 16 / 20 / 28 (left, top, right, bottom); the two
// functions stay apart because the input pages and the list pages ask for
// different things.
class POLANICA_APP_EXPORT AppSpacing final
{
public:
    AppSpacing() = delete;

    // Margins of the input pages, which would make room for a keyboard.
    static QMargins pagePadding();
    // Margins of the home, list and detail pages.
    static QMargins pagePaddingNoKeyboard();

private:
    static constexpr int kHorizontal = 20;
    static constexpr int kTop = 16;
    static constexpr int kBottom = 28;
};
