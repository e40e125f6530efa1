#include "hearing_request_form_helper.h"
