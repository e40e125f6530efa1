/*
 * Turns a file path into the bytes SQLite opens: a plain name, or a percent-encoded file URI for
 * reading only.
 */
#include "sqlite_file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace SqliteFileNames {

QByteArray path(const QString &path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

QByteArray readOnlyUri(const QString &path, bool immutable)
{
    // A '?' or '#' in the path becomes %3F or %23, so SQLite cannot mistake it for the start of
    // the parameters added below.
    QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded(QUrl::FullyEncoded);
    uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
    return uri;
}

} // namespace SqliteFileNames
