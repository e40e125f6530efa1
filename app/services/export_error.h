#pragma once

#include "utils/errors.h"

// The PDF document could not be built or written: a font asset is missing or
// unreadable, the document could not be serialised, or the file could not be
// written.
class ExportError final : public AppError
{
public:
    using AppError::AppError;
};
