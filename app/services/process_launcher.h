#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Starts other programs (the Windows Explorer) without waiting for them.
class ProcessLauncher
{
public:
    ProcessLauncher() = default;
    virtual ~ProcessLauncher() = default;
    Q_DISABLE_COPY_MOVE(ProcessLauncher)

    // Starts `program` with `arguments`, detached. `done` gets whether the
    // process started; it runs later, from the event loop of the calling (UI)
    // thread, and only while `context` still exists.
    virtual void startDetached(const QString &program, const QStringList &arguments, QObject *context,
                               std::function<void(bool started)> done) = 0;

    // The launcher in use: the system's unless one was installed.
    static ProcessLauncher &current();
    // Installs `launcher` (not owned); nullptr restores the system's.
    static void setCurrent(ProcessLauncher *launcher);
};
