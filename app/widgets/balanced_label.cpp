/*
 * Turns a TextLabel into a wrapping, balanced heading at construction.
 */
#include "balanced_label.h"

BalancedLabel::BalancedLabel(const QString &text, QWidget *parent)
    : TextLabel(text, parent)
{
    setWordWrap(true);
    setBalanced(true);
}
