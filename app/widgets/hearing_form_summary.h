#pragma once

#include "app_export.h"

#include <QWidget>

class HearingFormData;

// The read-only summary of a whole record: the blocks "基本情報", "計画概要",
// "土地情報" and "ポラニカ", each a section card of labels above their values
// (rows from HearingSummaryRows). Values can be selected with the mouse or the
// keyboard and copied; an empty value reads "未入力" in italics. Optionally the
// lifestyle card above the blocks, when the reflection has anything to show.
class POLANICA_APP_EXPORT HearingFormSummary final : public QWidget
{
    Q_OBJECT

public:
    HearingFormSummary(const HearingFormData &record, bool showLifestyleCard, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(HearingFormSummary)
};
