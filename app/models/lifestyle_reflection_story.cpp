#include "lifestyle_reflection.h"
