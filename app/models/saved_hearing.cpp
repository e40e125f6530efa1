#include "saved_hearing.h"
