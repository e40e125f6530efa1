#pragma once

#include "app_export.h"
#include "chip_button.h"

// A chip that toggles one option among several that may all be chosen;
// selected, it shows a leading check mark.
class POLANICA_APP_EXPORT FilterChip final : public ChipButton
{
    Q_OBJECT

public:
    explicit FilterChip(const QString &text, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(FilterChip)
};
