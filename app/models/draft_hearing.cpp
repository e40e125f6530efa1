#include "draft_hearing.h"
