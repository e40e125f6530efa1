#include "detached_process_launcher.h"

#include <QProcess>

void DetachedProcessLauncher::startDetached(const QString &program, const QStringList &arguments,
                                            QObject *context, std::function<void(bool)> done)
{
    // Starting returns at once; only the answer waits for the event loop.
    const bool started = QProcess::startDetached(program, arguments);
    if (!done)
        return;
    Q_ASSERT(context);
    QMetaObject::invokeMethod(
        context, [done = std::move(done), started] { done(started); }, Qt::QueuedConnection);
}
