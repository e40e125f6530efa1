#include "app_spacing.h"

QMargins AppSpacing::pagePadding()
{
    // No keyboard term: no on-screen keyboard covers a desktop window.
    return pagePaddingNoKeyboard();
}

QMargins AppSpacing::pagePaddingNoKeyboard()
{
    return QMargins(kHorizontal, kTop, kHorizontal, kBottom);
}
