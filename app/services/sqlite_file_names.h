#pragma once

#include <QByteArray>
#include <QString>

// The names SQLite is given for a file of ours.
namespace SqliteFileNames {

// The path as SQLite takes it: UTF-8 on every platform (not Windows' ANSI
// code page, which would garble a Japanese user name in the data folder).
QByteArray path(const QString &path);

// A read-only URI for `path` (open with SQLITE_OPEN_URI). `immutable` also
// tells SQLite that nobody writes the file, so that it needs no shared-memory
// file beside it, which a read-only folder cannot hold.
QByteArray readOnlyUri(const QString &path, bool immutable);

} // namespace SqliteFileNames
