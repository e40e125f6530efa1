#include "date_format_jp.h"
