#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace HearingValueFormatters {

// "100㎡（約30.3坪）" / "30坪（約99.2㎡）"; the trimmed text when it cannot be
// converted.
QString formatLandAreaWithBothUnits(QStringView area, QStringView unit);

// The non-blank texts, trimmed, one per line.
QString formatMoveInAnswer(QStringView desiredMoveIn, QStringView moveInTimingDetail,
                           QStringView wishScheduleConditions, QStringView wishSchedule);

// One "・file name：comment" line per image.
QString formatExteriorAttachmentSummary(const QStringList &paths, const QStringList &comments);

} // namespace HearingValueFormatters
