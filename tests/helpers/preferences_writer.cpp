// Saves the crash test's value sequences in a loop until it is killed:
//   preferences_writer DATABASE FIRST_STEP
// After each completed write or removal it prints "KEY STEP" on a line.

#include "services/sqlite_preferences_store.h"
#include "support/durability_values.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: preferences_writer DATABASE FIRST_STEP\n", stderr);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SqlitePreferencesStore store(QString::fromLocal8Bit(argv[1]));
    for (qint64 step = std::atoll(argv[2]);; ++step) {
        for (int key = 0; key < int(DurabilityValues::kKeys.size()); ++key) {
            const std::optional<QByteArray> value = DurabilityValues::valueAt(key, step);
            const bool done = value ? store.write(DurabilityValues::kKeys[key], *value)
                                    : store.remove(DurabilityValues::kKeys[key]);
            if (!done)
                return 1;
            std::printf("%d %lld\n", key, static_cast<long long>(step));
        }
    }
}
