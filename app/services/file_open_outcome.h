#pragma once

#include <QString>

// What became of a request to open a file with its default application: done,
// or why not, with a message for the user.
struct FileOpenOutcome
{
    enum class Kind { Done, FileNotFound, PermissionDenied, NoApplication };

    Kind kind = Kind::Done;
    QString message;

    bool isDone() const { return kind == Kind::Done; }
};
