#pragma once

#include "utils/errors.h"

// A file the program was asked to write (a PDF, a backup) is the data
// itself, one of SQLite's files beside it, or a copy in its backups folder:
// it is refused before anything is written. The message is the user's.
class WriteTargetRefused final : public AppError
{
public:
    using AppError::AppError;
};
