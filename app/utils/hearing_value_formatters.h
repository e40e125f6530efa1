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

// The stored free text of the first wish page as it is read: a writer's text
// of several lines is stored with "記入者N: " before each line; the writer is
// named once, on the first line, and the further lines follow without it.
QString formatWishOther(QStringView wishOther);

// One "・file name：comment" line per image.
QString formatExteriorAttachmentSummary(const QStringList &paths, const QStringList &comments);

} // namespace HearingValueFormatters
