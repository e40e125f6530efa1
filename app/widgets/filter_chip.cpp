/*
 * Builds a ChipButton with its second argument fixed to true.
 */
#include "filter_chip.h"

FilterChip::FilterChip(const QString &text, QWidget *parent)
    : ChipButton(text, true, parent)
{
}
