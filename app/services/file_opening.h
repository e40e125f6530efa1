#pragma once

#include "file_open_outcome.h"

#include <QObject>
#include <QString>

#include <functional>

namespace FileOpening {

// Asks FileOpener::current() to open `path` with its default application,
// after checking that the file is there and readable. `done` gets the
// outcome later, from the event loop, and only while `context` exists.
void open(const QString &path, QObject *context, std::function<void(FileOpenOutcome)> done);

// The outcome of a request for `path`, without the event-loop round trip.
FileOpenOutcome openNow(const QString &path);

} // namespace FileOpening
