#pragma once

#include <QDir>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Screenshots {

// Renders offscreen unless QT_QPA_PLATFORM already names a platform; call
// before the application object exists.
void useOffscreenPlatform();

// The folder named by the first argument, else docs/screenshots; created when
// missing (check exists() on the result).
QDir outputDir(int argc, char **argv);

// Lets animations and queued work run for `ms`; `eachTurn` runs on every
// turn of the loop, for work that has to be waited for as well.
void settle(int ms = 250, const std::function<void()> &eachTurn = {});

// Settles, then saves a grab of `window` as `dir`/`fileName` and prints the
// path (or the failure, on stderr).
bool save(QWidget *window, const QDir &dir, const QString &fileName);

} // namespace Screenshots
