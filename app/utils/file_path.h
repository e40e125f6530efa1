#pragma once

#include <QString>
#include <QStringView>

// Names taken from an attachment's stored path, whichever separators it was
// written with (a Windows path keeps its backslashes in the record).
namespace FilePath {

// The file name: the text after the last separator, or the whole path (with
// forward slashes) when it ends in one or has none.
QString basename(QStringView path);

// The folder: the text before the last separator when that stands after the
// first character, else the whole path; always with forward slashes
// (C:\Users\a\plot.pdf gives C:/Users/a).
QString dirname(QStringView path);

} // namespace FilePath
