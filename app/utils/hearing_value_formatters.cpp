#include "hearing_value_formatters.h"
