// Another program using an SQLite file, driven by the tests:
//   sqlite_holder lock FILE    takes an exclusive lock (exclusive locking
//                              mode, so a file in WAL mode is locked too),
//                              prints "locked", and holds it until a line
//                              comes on its input
//   sqlite_holder churn FILE   adds one saved interview and one draft (copies
//                              of the first of each, under new keys) in each
//                              transaction, a thousand of them a millisecond
//                              apart; prints "churning" after the first, ends
//                              at a line on its input
// Exits with 1 when the file cannot be used so.

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Set once a line came on standard input.
std::atomic<bool> s_stop{false};

void watchInput()
{
    std::thread([] {
        char line[64];
        std::fgets(line, sizeof line, stdin);
        s_stop = true;
    }).detach();
}

int lock(sqlite3 *db)
{
    if (sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                         "CREATE TABLE IF NOT EXISTS held_here (x); ",
                     nullptr, nullptr, nullptr)
        != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    std::puts("locked");
    char line[64];
    std::fgets(line, sizeof line, stdin);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return 0;
}

int churn(sqlite3 *db)
{
    sqlite3_busy_timeout(db, 10'000);
    watchInput();
    const char *columns = "record, name, furigana, telephone, phone_digits, site, updated_at, step, attachments, "
                          "search_text";
    constexpr long kTransactions = 1000;
    for (long n = 0; !s_stop; ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (n >= kTransactions)
            continue; // the file stays as it is, as large as a test can read quickly
        const std::string key = "'churn-" + std::to_string(n) + "'";
        const std::string sql = std::string("BEGIN IMMEDIATE; ") + "INSERT INTO saved_hearings (record_key, " + columns
            + ") SELECT " + key + ", " + columns + " FROM saved_hearings ORDER BY seq LIMIT 1; "
            + "INSERT INTO phone_drafts (record_key, " + columns + ") SELECT " + key + ", " + columns
            + " FROM phone_drafts ORDER BY seq LIMIT 1; COMMIT;";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (n == 0)
            std::puts("churning");
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: sqlite_holder lock|churn FILE\n", stderr);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    const int code = std::strcmp(argv[1], "lock") == 0 ? lock(db) : std::strcmp(argv[1], "churn") == 0 ? churn(db) : 2;
    sqlite3_close(db);
    return code;
}
