#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

class HearingFormData;

namespace HearingReviewHelper {

// The trimmed text, or "未入力" when it is blank.
QString _v(QStringView text);

// Questions the customer may still want to think about (1 to 5 items).
QStringList buildSelfReviewItems(const HearingFormData &record);

} // namespace HearingReviewHelper
