#pragma once

#include "services/process_launcher.h"

#include <QList>
#include <QStringList>

// Records the processes it is asked to start instead of starting them, and
// installs itself as the current launcher while it lives.
class FakeProcessLauncher final : public ProcessLauncher
{
public:
    struct Request
    {
        QString program;
        QStringList arguments;
    };

    FakeProcessLauncher();
    ~FakeProcessLauncher() override;

    // Whether the next starts succeed; true unless set.
    void setStarts(bool starts) { m_starts = starts; }
    const QList<Request> &requests() const { return m_requests; }

    void startDetached(const QString &program, const QStringList &arguments, QObject *context,
                       std::function<void(bool started)> done) override;

private:
    QList<Request> m_requests;
    bool m_starts = true;
};
