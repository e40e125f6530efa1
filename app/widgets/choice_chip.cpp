/*
 * Passes false for the check mark, so selecting the chip leaves its width unchanged.
 */
#include "choice_chip.h"

ChoiceChip::ChoiceChip(const QString &text, QWidget *parent)
    : ChipButton(text, false, parent)
{
}
