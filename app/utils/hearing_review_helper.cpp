#include "hearing_review_helper.h"
