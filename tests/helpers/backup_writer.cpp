// Writes a backup of the data, as the program does:
//   backup_writer DATABASE TARGET [kill-at-rename]
// With kill-at-rename the process kills itself (SIGKILL; on Windows
// TerminateProcess) just before the finished copy is renamed over TARGET,
// the moment a crash costs the most. Prints "written" when done.

#include "services/atomic_file.h"
#include "services/data_backup.h"
#include "services/sqlite_preferences_store.h"

#include <QString>

#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

int main(int argc, char *argv[])
{
    if (argc != 3 && argc != 4) {
        std::fputs("usage: backup_writer DATABASE TARGET [kill-at-rename]\n", stderr);
        return 2;
    }
    if (argc == 4 && std::strcmp(argv[3], "kill-at-rename") == 0) {
        AtomicFile::setBeforeRenameHook([](const QString &) {
#ifdef _WIN32
            TerminateProcess(GetCurrentProcess(), 9);
#else
            std::raise(SIGKILL);
#endif
        });
    }
    SqlitePreferencesStore store(QString::fromLocal8Bit(argv[1]));
    try {
        DataBackup::write(store, QString::fromLocal8Bit(argv[2]));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::puts("written");
    return 0;
}
