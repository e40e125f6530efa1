#pragma once

#include "utils/local_date_time.h"
#include "utils/row.h"

#include <QString>

class HearingFormData;

namespace ExportFormatters {

Rows basicInfoPairs(const HearingFormData &record);
Rows planOverviewPairs(const HearingFormData &record);
// Nine rows for a plot still to be found, eleven for an owned plot.
Rows landInfoPairs(const HearingFormData &record);
Rows hearingWishPairs(const HearingFormData &record);
// The lifestyle rows cut into pieces of at most 300 code points.
Rows lifestylePdfPairs(const HearingFormData &record);

// "ソラミネ_<name>_<yyyyMMdd>", without extension.
// The longest name it gives, the extension not counted.
inline constexpr qsizetype kMaxPdfBaseFileNameLength = 80;
QString buildCustomerPdfBaseFileName(const LocalDateTime &time, QStringView customerName);

} // namespace ExportFormatters
