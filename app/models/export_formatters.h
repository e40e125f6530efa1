#pragma once

#include "utils/local_date_time.h"
#include "utils/row.h"

#include <QString>

class HearingFormData;

namespace ExportFormatters {

// The lifestyle rows cut into pieces of at most 300 code points.
Rows lifestylePdfPairs(const HearingFormData &record);

// "ソラミネ_<name>_<yyyyMMdd>", without extension.
// The longest name it gives, the extension not counted.
inline constexpr qsizetype kMaxPdfBaseFileNameLength = 80;
QString buildCustomerPdfBaseFileName(const LocalDateTime &time, QStringView customerName);

} // namespace ExportFormatters
