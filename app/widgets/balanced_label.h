#pragma once

#include "app_export.h"
#include "text_label.h"

// A plain-text heading whose wrapped lines are balanced: it breaks into as
// many lines as the width needs, but makes them about equally long, so that
// no line ends with one or two characters alone. Its size is a plain
// label's; only where the lines break changes.
class POLANICA_APP_EXPORT BalancedLabel final : public TextLabel
{
    Q_OBJECT

public:
    explicit BalancedLabel(const QString &text = {}, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(BalancedLabel)
};
