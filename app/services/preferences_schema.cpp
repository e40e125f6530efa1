#include "preferences_schema.h"

#include "preferences_store_error.h"

#include <QByteArray>
#include <QList>

#include <algorithm>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

QString errorText(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// The rows of `sql`, each column as text.
QList<QList<QByteArray>> rows(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        const QString why = errorText(db);
        sqlite3_finalize(statement);
        throw PreferencesStoreError(u"%1: %2"_s.arg(QString::fromUtf8(sql), why));
    }
    QList<QList<QByteArray>> result;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QList<QByteArray> columns;
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            columns.append(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
        result.append(columns);
    }
    const QString why = rc == SQLITE_DONE ? QString() : errorText(db);
    sqlite3_finalize(statement);
    if (!why.isNull())
        throw PreferencesStoreError(u"%1: %2"_s.arg(QString::fromUtf8(sql), why));
    return result;
}

int number(sqlite3 *db, const char *sql)
{
    const QList<QList<QByteArray>> result = rows(db, sql);
    return result.isEmpty() || result.first().isEmpty() ? 0 : result.first().first().toInt();
}

void exec(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString why = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw PreferencesStoreError(u"%1: %2"_s.arg(QString::fromUtf8(sql), why));
    }
}

// Exactly the table every version has created: "key" the text primary key,
// "value" a text, nothing else but SQLite's own objects (its index, statistics).
bool isOurTableAlone(sqlite3 *db)
{
    const QList<QList<QByteArray>> objects =
        rows(db, "SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!'");
    if (objects.size() != 1 || objects.first() != QList<QByteArray>{"table", "preferences"})
        return false;
    // cid, name, type, notnull, dflt_value, pk
    const QList<QList<QByteArray>> columns = rows(db, "PRAGMA table_info(preferences)");
    return columns.size() == 2 && columns[0][1] == "key" && columns[0][2].toUpper() == "TEXT"
        && columns[0][5] == "1" && columns[1][1] == "value" && columns[1][2].toUpper() == "TEXT"
        && columns[1][3] == "1" && columns[1][5] == "0";
}

// One row per record, in stored order (seq), with the columns the saved
// answers list shows and searches. A key is not unique: a list written by an
// earlier version may hold an id twice, and it is kept as it was.
void createRecordTables(sqlite3 *db)
{
    for (const char *table : {"saved_hearings", "phone_drafts"}) {
        exec(db, QByteArray(QByteArray("CREATE TABLE ") + table
                            + " (seq INTEGER PRIMARY KEY, record_key TEXT NOT NULL, record TEXT NOT NULL, "
                              "name TEXT NOT NULL, furigana TEXT NOT NULL, telephone TEXT NOT NULL, "
                              "phone_digits TEXT NOT NULL, site TEXT NOT NULL, updated_at TEXT NOT NULL, "
                              "step TEXT NOT NULL, attachments INTEGER NOT NULL, search_text TEXT NOT NULL)")
                     .constData());
        exec(db, QByteArray(QByteArray("CREATE INDEX ") + table + "_by_key ON " + table + " (record_key)").constData());
    }
}

// The list's columns in stored order: a read of the list finds them in this
// index alone. In the table they stand after the record, whose text runs over
// pages of its own, and reading them there reads every record. Files of this
// version made before the index get it when they are next opened for writing;
// an index is nothing an earlier program of the same version minds.
void createListIndexes(sqlite3 *db)
{
    for (const char *table : {"saved_hearings", "phone_drafts"}) {
        exec(db, QByteArray(QByteArray("CREATE INDEX IF NOT EXISTS ") + table + "_list ON " + table
                            + " (seq, record_key, name, furigana, telephone, phone_digits, site, updated_at, step, "
                              "attachments, search_text)")
                     .constData());
    }
}

// Rolls back a transaction left open by an exception.
class RollbackGuard final
{
public:
    explicit RollbackGuard(sqlite3 *db)
        : m_db(db)
    {
    }
    ~RollbackGuard()
    {
        if (m_db && !sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Q_DISABLE_COPY_MOVE(RollbackGuard)

private:
    sqlite3 *m_db;
};

struct Column
{
    const char *name;
    const char *type;
    // -1: either (the key's NOT NULL came and went between versions).
    int notNull;
    int primaryKey;
};

constexpr Column kValueColumns[] = {{"key", "TEXT", -1, 1}, {"value", "TEXT", 1, 0}};
constexpr Column kRecordColumns[] = {
    {"seq", "INTEGER", 0, 1},        {"record_key", "TEXT", 1, 0}, {"record", "TEXT", 1, 0},
    {"name", "TEXT", 1, 0},          {"furigana", "TEXT", 1, 0},   {"telephone", "TEXT", 1, 0},
    {"phone_digits", "TEXT", 1, 0},  {"site", "TEXT", 1, 0},       {"updated_at", "TEXT", 1, 0},
    {"step", "TEXT", 1, 0},          {"attachments", "INTEGER", 1, 0}, {"search_text", "TEXT", 1, 0},
};

// A plain rowid table whose columns are exactly `expected`, none hidden or
// generated, none with a default.
template <size_t N>
bool isTable(sqlite3 *db, const QByteArray &table, const Column (&expected)[N])
{
    // schema, name, type, ncol, wr, strict
    const QList<QList<QByteArray>> listed = rows(db, QByteArray("PRAGMA main.table_list(" + table + ")").constData());
    if (listed.size() != 1 || listed[0][2] != "table" || listed[0][4] != "0")
        return false;
    // cid, name, type, notnull, dflt_value, pk, hidden
    const QList<QList<QByteArray>> columns = rows(db, QByteArray("PRAGMA main.table_xinfo(" + table + ")").constData());
    if (columns.size() != qsizetype(N))
        return false;
    for (size_t i = 0; i < N; ++i) {
        const QList<QByteArray> &column = columns[qsizetype(i)];
        const Column &want = expected[i];
        if (column[1] != want.name || column[2].toUpper() != want.type
            || (want.notNull >= 0 && column[3].toInt() != want.notNull) || !column[4].isEmpty()
            || column[5].toInt() != want.primaryKey || column[6] != "0")
            return false;
    }
    return true;
}

// An ordinary index over exactly `columns` of `table`, in order, ascending,
// compared as bytes, not partial.
bool isIndex(sqlite3 *db, const QByteArray &table, const QByteArray &index, const QList<QByteArray> &columns)
{
    // seq, name, unique, origin, partial
    bool listed = false;
    for (const QList<QByteArray> &entry : rows(db, QByteArray("PRAGMA main.index_list(" + table + ")").constData())) {
        if (entry[1] == index)
            listed = entry[2] == "0" && entry[3] == "c" && entry[4] == "0";
    }
    if (!listed)
        return false;
    // seqno, cid, name, desc, coll, key
    QList<QByteArray> keys;
    for (const QList<QByteArray> &entry : rows(db, QByteArray("PRAGMA main.index_xinfo(" + index + ")").constData())) {
        if (entry[5] != "1")
            continue;
        if (entry[1].toInt() < 0 || entry[3] != "0" || entry[4] != "BINARY")
            return false;
        keys.append(entry[2]);
    }
    return keys == columns;
}

const QList<QByteArray> kListColumns{"seq",          "record_key", "name", "furigana", "telephone", "phone_digits",
                                     "site",         "updated_at", "step", "attachments", "search_text"};

} // namespace

namespace PreferencesSchema {

bool isExactlyOurs(sqlite3 *db, State state)
{
    if (state != State::Unmarked && state != State::Older && state != State::Marked)
        return false;
    QList<QByteArray> expected{"table preferences", "index sqlite_autoindex_preferences_1"};
    if (state == State::Marked) {
        for (const char *table : {"saved_hearings", "phone_drafts"}) {
            expected.append(QByteArray("table ") + table);
            expected.append(QByteArray("index ") + table + "_by_key");
        }
    }
    QList<QByteArray> found;
    for (const QList<QByteArray> &object : rows(db, "SELECT type, name, tbl_name, sql FROM main.sqlite_schema")) {
        // SQLite's own statistics, made by ANALYZE, only guide its planner.
        if (object[0] == "table" && (object[1] == "sqlite_stat1" || object[1] == "sqlite_stat4"))
            continue;
        const QByteArray entry = object[0] + ' ' + object[1];
        if (object[0] == "table" && !object[3].startsWith("CREATE TABLE "))
            return false; // a virtual table
        if (object[0] != "table" && object[0] != "index")
            return false; // a view or a trigger
        found.append(entry);
    }
    // The list's indexes came later in the same layout: both or neither.
    const QList<QByteArray> listIndexes{"index saved_hearings_list", "index phone_drafts_list"};
    if (state == State::Marked && found.contains(listIndexes[0]) && found.contains(listIndexes[1]))
        expected.append(listIndexes);
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    if (found != expected)
        return false;

    if (!isTable(db, "preferences", kValueColumns))
        return false;
    if (state != State::Marked)
        return true;
    for (const char *table : {"saved_hearings", "phone_drafts"}) {
        if (!isTable(db, table, kRecordColumns) || !isIndex(db, table, QByteArray(table) + "_by_key", {"record_key"}))
            return false;
        if (expected.contains(QByteArray("index ") + table + "_list") && !isIndex(db, table, QByteArray(table) + "_list", kListColumns))
            return false;
    }
    return true;
}

const char *tableName(RecordTable table)
{
    return table == RecordTable::SavedHearings ? "saved_hearings" : "phone_drafts";
}

namespace {

State inspectSnapshot(sqlite3 *db)
{
    const int applicationId = number(db, "PRAGMA application_id");
    const int version = number(db, "PRAGMA user_version");
    if (applicationId == kApplicationId) {
        if (version > kVersion)
            return State::Newer;
        if (version == kVersion)
            return State::Marked;
        if (version >= 1)
            return State::Older;
    } else if (applicationId != 0 || version != 0) {
        return State::Foreign;
    }
    const int objects = number(db, "SELECT count(*) FROM sqlite_schema WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!'");
    if (objects == 0)
        return State::Empty;
    return isOurTableAlone(db) ? State::Unmarked : State::Foreign;
}

} // namespace

bool hasListIndexes(sqlite3 *db)
{
    return number(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'index' "
                      "AND name IN ('saved_hearings_list', 'phone_drafts_list')")
        == 2;
}

State inspect(sqlite3 *db)
{
    // One snapshot: read statement by statement, another connection's
    // set-up committed in between would make the mark look absent and the
    // tables foreign.
    const bool own = sqlite3_get_autocommit(db) != 0;
    if (own)
        exec(db, "BEGIN");
    const RollbackGuard guard(own ? db : nullptr);
    const State state = inspectSnapshot(db);
    if (own)
        exec(db, "COMMIT");
    return state;
}

void claim(sqlite3 *db, const QString &path)
{
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A file of ours that cannot be written is still read; an empty one
        // has nothing to read.
        const QString why = errorText(db);
        if (inspect(db) == State::Empty)
            throw PreferencesStoreError(u"cannot set up %1: %2"_s.arg(path, why));
        return;
    }
    const RollbackGuard guard(db);
    switch (inspect(db)) {
    case State::Marked:
        createListIndexes(db);
        break;
    case State::Empty:
        exec(db, "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
        [[fallthrough]];
    case State::Unmarked:
        exec(db, QByteArray("PRAGMA application_id = " + QByteArray::number(kApplicationId)).constData());
        [[fallthrough]];
    case State::Older:
        createRecordTables(db);
        createListIndexes(db);
        exec(db, QByteArray("PRAGMA user_version = " + QByteArray::number(kVersion)).constData());
        break;
    case State::Foreign:
        throw PreferencesStoreError(u"%1 is another program's database"_s.arg(path));
    case State::Newer:
        throw PreferencesStoreError(u"%1 was written by a newer version"_s.arg(path));
    }
    exec(db, "COMMIT");
}

} // namespace PreferencesSchema
