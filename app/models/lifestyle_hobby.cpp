#include "lifestyle_hobby.h"
