#pragma once

#include "app_export.h"
#include "chip_button.h"

// A chip that stands for one choice of a set (kept single by a RadioGroup);
// selected, it is filled without a check mark.
class POLANICA_APP_EXPORT ChoiceChip final : public ChipButton
{
    Q_OBJECT

public:
    explicit ChoiceChip(const QString &text, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(ChoiceChip)
};
