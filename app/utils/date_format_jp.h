#pragma once

#include "local_date_time.h"

#include <QString>

namespace DateFormatJp {

// "2026年3月7日 09:05"
QString formatCreatedAtJa(const LocalDateTime &time);

} // namespace DateFormatJp
