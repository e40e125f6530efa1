#include "export_formatters.h"
