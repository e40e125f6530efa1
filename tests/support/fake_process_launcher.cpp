/*
 * Records start requests while registered as the current launcher, and reports the set outcome
 * through the event loop.
 */
#include "fake_process_launcher.h"

FakeProcessLauncher::FakeProcessLauncher()
{
    ProcessLauncher::setCurrent(this);
}

FakeProcessLauncher::~FakeProcessLauncher()
{
    ProcessLauncher::setCurrent(nullptr);
}

void FakeProcessLauncher::startDetached(const QString &program, const QStringList &arguments, QObject *context,
                                        std::function<void(bool)> done)
{
    m_requests.append({program, arguments});
    // Without a callback the request is still recorded.
    if (!done)
        return;
    QMetaObject::invokeMethod(
        context, [done = std::move(done), started = m_starts] { done(started); }, Qt::QueuedConnection);
}
