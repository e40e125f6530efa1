#pragma once

#include "process_launcher.h"

// Starts programs as detached processes of the operating system.
class DetachedProcessLauncher final : public ProcessLauncher
{
public:
    DetachedProcessLauncher() = default;

    void startDetached(const QString &program, const QStringList &arguments, QObject *context,
                       std::function<void(bool started)> done) override;
};
