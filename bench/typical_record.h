#pragma once

#include "models/hearing_form_data.h"

namespace BenchData {

// A record as a typical interview leaves it: every question answered briefly,
// the wishes in a few lines, the lifestyle story written. `index` varies the
// name and the telephone number.
HearingFormData typicalRecord(int index);

} // namespace BenchData
