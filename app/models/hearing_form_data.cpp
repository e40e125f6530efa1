#include "hearing_form_data.h"
