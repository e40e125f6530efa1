/*
 * Checks a key-value store kept in an SQLite file, from exact round trips of bytes to locked,
 * damaged and foreign files and several writers at once. Most tests open a SqlitePreferencesStore
 * on a fresh path made by init, let it do its work, and then look at the result another way: by
 * plain SQL, by the raw bytes or through a second store. Values sit under their keys in one table,
 * while saved hearings and phone drafts have a row each in tables of their own, which two fixed
 * keys read as one JSON text. On an unusable file reads and updates throw PreferencesStoreError
 * and writes return false; a lock held elsewhere makes writing calls return false.
 */
#include "services/preferences_schema.h"
#include "services/preferences_store_error.h"
#include "services/sqlite_preferences_store.h"
#include "support/sqlite_file.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

using SqliteFile::execute;
using SqliteFile::kEarlierTable;
using SqliteFile::query;
using SqliteFile::WriteLockHolder;

namespace {

// True only when the file opened and each byte was accepted. Earlier content is cut off first, and
// empty input still creates the file, which the test of an empty database file needs.
bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A closed, checkpointed database of a few dozen pages.
QByteArray healthyDatabase(const QString &path)
{
    {
        // The inner scope closes the store before the file is read. Key number i holds 3000 times
        // one letter, counted from 'a', so key1 is all 'b'; the tests of damaged and restored
        // files depend on that value.
        SqlitePreferencesStore store(path);
        for (int i = 0; i < 40; ++i)
            store.write(u"key%1"_s.arg(i), QByteArray(3000, char('a' + i % 26)));
    }
    // Only the bytes of the main file are returned and then written elsewhere, so the content has
    // to be complete without the two side files.
    QFile::remove(path + u"-wal"_s);
    QFile::remove(path + u"-shm"_s);
    return SqliteFile::bytes(path);
}

} // namespace

class TestSqlitePreferencesStore final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase once before everything else, and init before each test function
    // and again for each row of its table.
    void initTestCase();
    void init();
    void valuesAreKeptExactly_data();
    void valuesAreKeptExactly();
    void absentAndRemovedKeys();
    void fileIsWalTablesOfTexts();
    void recordsHaveARowEach();
    void recordTablesReadAsTheirValues();
    void earlierVersionsFileGetsTheRecordTables();
    void ourFilesAreMarked_data();
    void ourFilesAreMarked();
    void foreignDatabaseIsReportedAndLeftAlone_data();
    void foreignDatabaseIsReportedAndLeftAlone();
    void updateAppliesTheDecision_data();
    void updateAppliesTheDecision();
    void failedUpdateLeavesNoTransactionOpen();
    void updateIsRefusedWhileAnotherHoldsTheStore();
    void missingFolderIsCreated();
    void damagedFileIsReportedAndLeftAlone_data();
    void damagedFileIsReportedAndLeftAlone();
    void restoredFileIsReadWithoutRestart();
    void threadsWriteThroughOwnConnections();
    void logIsFoldedInOffTheWritersPath();
    void changeMarkSeesEveryWriter();
    void defaultPathIsInApplicationData();

private:
    // Owns the folder of the current test; the folder and its files are deleted when the pointer
    // is replaced or the test object goes.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestSqlitePreferencesStore::initTestCase()
{
    // Must come before any standard path is asked for: from here on Qt answers with test folders
    // in place of the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestSqlitePreferencesStore::init()
{
    // Assigning the new folder deletes the previous one. The stores are local to the test
    // functions, so their connections are closed by then.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(u"preferences.sqlite3"_s);
}

void TestSqlitePreferencesStore::valuesAreKeptExactly_data()
{
    QTest::addColumn<QByteArray>("value");
    // A stored empty value has to come back as an empty value, which is not the same as an absent
    // key.
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("json") << QByteArray(R"([{"id":"a","basicInfo":{}}])");
    QTest::newRow("japanese and emoji") << u"山田 太郎\u3000😀𠮷\r\n\t\"\\"_s.toUtf8();
    // The length is given because the array would otherwise end at the NUL: a, NUL, b and three
    // control bytes make six.
    QTest::newRow("nul and control bytes") << QByteArray("a\0b\x01\x1f\x7f", 6);
    QTest::newRow("not utf-8") << QByteArray("\xff\xfe\xc3", 3);
    // Tens of megabytes: larger than the WAL size limit and many pages.
    QByteArray large;
    // Each piece carries the size reached so far, so no two pieces are alike and a page lost or
    // swapped inside the value would show.
    large.reserve(32 * 1024 * 1024);
    while (large.size() < 32 * 1024 * 1024)
        large += u"ポラニカ{\"k\":%1}"_s.arg(large.size()).toUtf8();
    QTest::newRow("32 MB") << large;
}

void TestSqlitePreferencesStore::valuesAreKeptExactly()
{
    QFETCH(QByteArray, value);
    {
        SqlitePreferencesStore store(m_path);
        // The key gets a first value so that the next write has to replace something, not only
        // insert.
        QVERIFY(store.write(u"k"_s, u"old"_s.toUtf8()));
        QVERIFY(store.write(u"k"_s, value));
        QCOMPARE(store.read(u"k"_s), std::optional<QByteArray>(value));
    }
    // And after the file was closed and opened again.
    SqlitePreferencesStore reopened(m_path);
    const std::optional<QByteArray> stored = reopened.read(u"k"_s);
    QVERIFY(stored);
    // The sizes are compared first, so a value that was cut short is told apart from one altered
    // at the same length.
    QCOMPARE(stored->size(), value.size());
    QVERIFY(*stored == value);
}

void TestSqlitePreferencesStore::absentAndRemovedKeys()
{
    SqlitePreferencesStore store(m_path);
    // An absent key reads as no value at all, not as an empty one.
    QCOMPARE(store.read(u"absent"_s), std::nullopt);
    QVERIFY(store.remove(u"absent"_s)); // removing nothing succeeds
    QVERIFY(store.write(u"a"_s, "1"));
    QVERIFY(store.write(u"b"_s, "2"));
    QVERIFY(store.remove(u"a"_s));
    QCOMPARE(store.read(u"a"_s), std::nullopt);
    QCOMPARE(store.read(u"b"_s), std::optional<QByteArray>("2"));
}

// Looks at the file with plain SQL, because its layout matters beyond one run: later versions of
// the program must find the same tables, indexes and marks.
void TestSqlitePreferencesStore::fileIsWalTablesOfTexts()
{
    {
        SqlitePreferencesStore store(m_path);
        QVERIFY(store.write(u"lifestyle_draft_v1:common:local"_s, "{}"));
        // Asked through a separate connection. WAL mode is recorded in the database file itself,
        // so any connection sees it.
        QCOMPARE(query(m_path, "PRAGMA journal_mode"), QStringList{u"wal"_s});
    }
    // The last name is the index that SQLite makes by itself for a key constraint. The list is
    // complete, so any new table or index has to be added here too.
    QCOMPARE(query(m_path, "SELECT name FROM sqlite_schema ORDER BY name"),
             (QStringList{u"phone_drafts"_s, u"phone_drafts_by_key"_s, u"phone_drafts_list"_s, u"preferences"_s,
                          u"saved_hearings"_s, u"saved_hearings_by_key"_s, u"saved_hearings_list"_s,
                          u"sqlite_autoindex_preferences_1"_s}));
    // The value went in as bytes but is stored with the type text.
    QCOMPARE(query(m_path, "SELECT key, typeof(value), value FROM preferences"),
             QStringList{u"lifestyle_draft_v1:common:local|text|{}"_s});

    // The list is read from its index alone, never from the records' pages.
    const char *listRead = "EXPLAIN QUERY PLAN SELECT record_key, name, furigana, telephone, phone_digits, site, "
                           "updated_at, step, attachments, search_text FROM saved_hearings ORDER BY seq";
    // The plan names a covering index only when the index holds all columns the query needs, the
    // sort column included. A column added to this query but not to the index would send the read
    // back to the table.
    QVERIFY(query(m_path, listRead).join(u' ').contains(u"COVERING INDEX saved_hearings_list"_s));
    // A file of this version made before the index gets it when next opened.
    QVERIFY(execute(m_path, "DROP INDEX saved_hearings_list; DROP INDEX phone_drafts_list"));
    {
        SqlitePreferencesStore store(m_path);
        // Any first access opens the file, and opening is what adds the missing indexes; a read is
        // enough.
        QVERIFY(store.read(u"lifestyle_draft_v1:common:local"_s));
    }
    // An underscore stands for any character in LIKE, so it is escaped here to match only names
    // that really end in _list. The version number checked after it stays at 2, as restoring the
    // indexes is no new layout.
    QCOMPARE(query(m_path, "SELECT name FROM sqlite_schema WHERE name LIKE '%!_list' ESCAPE '!' ORDER BY name"),
             (QStringList{u"phone_drafts_list"_s, u"saved_hearings_list"_s}));
    QCOMPARE(query(m_path, "PRAGMA user_version"), QStringList{u"2"_s});
}

namespace {

// Builds a record with fixed columns, so that a test can recognise them when they come back. The
// name falls back to the key only when none is passed; an empty but non-null name would be kept.
StoredRecord record(const QString &key, const QByteArray &json, const QString &name = QString())
{
    StoredRecord made;
    made.key = key;
    made.json = json;
    made.columns.name = name.isNull() ? key : name;
    made.columns.updatedAt = u"2026-03-07T09:05:01"_s;
    made.columns.attachments = 2;
    made.columns.searchText = u"やまだ"_s;
    return made;
}

// Keeps the order of the rows, since their order is what the callers check.
QStringList keysOf(const QList<StoredRecord> &rows)
{
    QStringList keys;
    for (const StoredRecord &row : rows)
        keys << row.key;
    return keys;
}

} // namespace

void TestSqlitePreferencesStore::recordsHaveARowEach()
{
    using Placement = PreferencesStore::Transaction::Placement;
    SqlitePreferencesStore store(m_path);
    // Runs the given work as one write transaction. The result is true once it was committed, and
    // an exception from the work reaches the caller.
    const auto write = [&store](auto work) {
        return store.transact(PreferencesStore::Access::Write, [&work](PreferencesStore::Transaction &t) { work(t); });
    };
    QVERIFY(write([](PreferencesStore::Transaction &t) {
        t.putRecord(RecordTable::SavedHearings, record(u"a"_s, "{\"id\":\"a\"}"), Placement::AtEnd);
        t.putRecord(RecordTable::SavedHearings, record(u"b"_s, "{\"id\":\"b\"}"), Placement::AtEnd);
        t.putRecord(RecordTable::SavedHearings, record(u"c"_s, "{\"id\":\"c\"}"), Placement::AtEnd);
        t.putRecord(RecordTable::PhoneDrafts, record(u"090"_s, "{}"), Placement::InPlace);
        t.putRecord(RecordTable::PhoneDrafts, record(u"080"_s, "{}"), Placement::InPlace);
    }));
    // An edited record goes to the end; a draft is replaced where it stands.
    QVERIFY(write([](PreferencesStore::Transaction &t) {
        // The saved rows go from a, b, c to b, c, a, and without b to c, a. The drafts stay 090,
        // 080, although 090 has new content.
        t.putRecord(RecordTable::SavedHearings, record(u"a"_s, "{\"id\":\"a\",\"v\":2}", u"山田 太郎"_s), Placement::AtEnd);
        t.putRecord(RecordTable::PhoneDrafts, record(u"090"_s, "{\"v\":2}"), Placement::InPlace);
        t.removeRecords(RecordTable::SavedHearings, u"b"_s);
    }));
    QList<StoredRecord> saved;
    QList<StoredRecord> drafts;
    std::optional<QByteArray> found;
    QVERIFY(store.transact(PreferencesStore::Access::Read, [&](PreferencesStore::Transaction &t) {
        // The flag asks for the JSON of each record: without it only the columns are filled, with
        // it the drafts below have their text as well. A single record's JSON is fetched by its
        // key.
        saved = t.records(RecordTable::SavedHearings, false);
        drafts = t.records(RecordTable::PhoneDrafts, true);
        found = t.recordJson(RecordTable::SavedHearings, u"a"_s);
    }));
    QCOMPARE(keysOf(saved), (QStringList{u"c"_s, u"a"_s}));
    QVERIFY(saved.at(0).json.isEmpty()); // the columns alone
    QCOMPARE(saved.at(1).columns.name, u"山田 太郎"_s);
    QCOMPARE(saved.at(1).columns.attachments, 2);
    QCOMPARE(saved.at(1).columns.searchText, u"やまだ"_s);
    QCOMPARE(found, std::optional<QByteArray>("{\"id\":\"a\",\"v\":2}"));
    QCOMPARE(keysOf(drafts), (QStringList{u"090"_s, u"080"_s}));
    QCOMPARE(drafts.at(0).json, QByteArray("{\"v\":2}"));

    // An exception inside undoes the whole transaction.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, write([](PreferencesStore::Transaction &t) {
        // The rows are cleared before the exception, so there is something to undo; without a
        // rollback the read below would give an empty list.
        t.clearRecords(RecordTable::SavedHearings);
        throw std::runtime_error("stop");
    }));
    // The key reads as an array put together from the rows, in their order, so it shows both the
    // content and that a still stands after c.
    QCOMPARE(store.read(u"saved_hearings_json_v1"_s),
             std::optional<QByteArray>("[{\"id\":\"c\"},{\"id\":\"a\",\"v\":2}]"));

    // A store that another copy holds refuses the transaction, changing nothing.
    SqlitePreferencesStore impatient(m_path, std::chrono::milliseconds(50));
    QVERIFY(execute(m_path, "SELECT 1")); // opened once here, so the lock below is not the first open
    // A bare SQLite connection plays the other copy, so that the lock does not depend on the
    // store's own code.
    sqlite3 *holder = nullptr;
    QCOMPARE(sqlite3_open(m_path.toUtf8().constData(), &holder), SQLITE_OK);
    // IMMEDIATE takes the write lock at once and not only at the first change, so the store's
    // transaction meets it straight away and gives up after its 50 milliseconds.
    QCOMPARE(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    QVERIFY(!impatient.transact(PreferencesStore::Access::Write, [](PreferencesStore::Transaction &t) {
        t.clearRecords(RecordTable::SavedHearings);
    }));
    // The lock goes before the connection is closed, and with a rollback, so that the holder
    // itself leaves no change behind.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    QCOMPARE(store.read(u"saved_hearings_json_v1"_s),
             std::optional<QByteArray>("[{\"id\":\"c\"},{\"id\":\"a\",\"v\":2}]"));
}

void TestSqlitePreferencesStore::recordTablesReadAsTheirValues()
{
    SqlitePreferencesStore store(m_path);
    // Nothing stored: the empty list and the empty map.
    QCOMPARE(store.read(u"saved_hearings_json_v1"_s), std::optional<QByteArray>("[]"));
    // These two keys always have a value while their tables exist, unlike an ordinary key, which
    // would read as absent here.
    QCOMPARE(store.read(u"hearing_drafts_by_phone_v1"_s), std::optional<QByteArray>("{}"));
    QVERIFY(store.transact(PreferencesStore::Access::Write, [](PreferencesStore::Transaction &t) {
        t.putRecord(RecordTable::PhoneDrafts, record(u"09012345678"_s, "{\"phoneKey\":\"09012345678\"}"),
                    PreferencesStore::Transaction::Placement::InPlace);
        // This key holds a quote and a backslash, so it has to be escaped when it becomes a name
        // in the JSON map; otherwise the text below would not be valid JSON.
        t.putRecord(RecordTable::PhoneDrafts, record(u"a\"b\\c"_s, "{}"), PreferencesStore::Transaction::Placement::InPlace);
    }));
    QCOMPARE(store.read(u"hearing_drafts_by_phone_v1"_s),
             std::optional<QByteArray>(R"({"09012345678":{"phoneKey":"09012345678"},"a\"b\\c":{}})"));
    // A text stored under the key (restored, or from an earlier version, not
    // yet moved into rows) is what the key reads as.
    QVERIFY(store.write(u"hearing_drafts_by_phone_v1"_s, "{\"x\":1}"));
    // The two draft rows are still in their table at this point, yet the text under the key goes
    // before them.
    QCOMPARE(store.read(u"hearing_drafts_by_phone_v1"_s), std::optional<QByteArray>("{\"x\":1}"));
    // Replacing everything by a file holding one value empties the tables too.
    const QString other = m_path + u".other"_s;
    // The temporary store is gone at the end of this statement, so the other file is closed before
    // it is read as the replacement.
    QVERIFY(SqlitePreferencesStore(other).write(u"other"_s, "1"));
    QVERIFY(store.replaceFrom(other));
    // Neither the text written under the key nor the two rows may survive the replacement; either
    // one would show here.
    QCOMPARE(store.read(u"hearing_drafts_by_phone_v1"_s), std::optional<QByteArray>("{}"));
    QCOMPARE(store.read(u"other"_s), std::optional<QByteArray>("1"));
}

void TestSqlitePreferencesStore::earlierVersionsFileGetsTheRecordTables()
{
    // A file of the version that kept each list as one value, as it wrote it.
    QVERIFY(QFile::copy(QStringLiteral(POLANICA_TEST_DATA_DIR "/preferences_v1.sqlite3"), m_path));
    // A copy takes over the permissions of its source, and a read-only file could not be brought
    // to the new version.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(query(m_path, "PRAGMA user_version"), QStringList{u"1"_s});
    // Taken before the store opens the file, to be compared with what is left after the upgrade.
    const QStringList values = query(m_path, "SELECT key, value FROM preferences ORDER BY key");
    {
        SqlitePreferencesStore store(m_path);
        // The old list must be readable at once, although its records are not in rows yet.
        QVERIFY(store.read(u"saved_hearings_json_v1"_s)->startsWith("[{\"id\":\"7-0\""));
    }
    QCOMPARE(query(m_path, "PRAGMA user_version"), QStringList{QString::number(PreferencesSchema::kVersion)});
    // Opening makes the new tables and raises the version, but fills nothing. The counts and the
    // unchanged values together show that the records are neither doubled nor lost.
    QCOMPARE(query(m_path, "SELECT count(*) FROM saved_hearings"), QStringList{u"0"_s});
    // The values themselves stay until the stores move them into rows.
    QCOMPARE(query(m_path, "SELECT key, value FROM preferences ORDER BY key"), values);
}

void TestSqlitePreferencesStore::ourFilesAreMarked_data()
{
    QTest::addColumn<QByteArray>("setup"); // SQL run on the file first; null: no file
    QTest::addColumn<std::optional<QByteArray>>("kept"); // the value of "old" afterwards
    // A null array and an empty one mean different things in this table: null leaves the path
    // without a file, empty makes a file of zero bytes.
    QTest::newRow("new file") << QByteArray() << std::optional<QByteArray>();
    // What SQLite leaves when it is stopped right after creating the file.
    QTest::newRow("empty file") << QByteArray("") << std::optional<QByteArray>();
    // This file has our table and a value but no mark and no version of its own, and still counts
    // as ours.
    QTest::newRow("earlier version's file")
        << QByteArray(kEarlierTable) + "PRAGMA journal_mode=WAL; INSERT INTO preferences VALUES ('old', '[1]');"
        << std::optional<QByteArray>("[1]");
}

void TestSqlitePreferencesStore::ourFilesAreMarked()
{
    QFETCH(QByteArray, setup);
    QFETCH(std::optional<QByteArray>, kept);
    if (!setup.isNull()) {
        // The file is created empty first, and the setup SQL then runs on it when there is any.
        QVERIFY(writeFileBytes(m_path, {}));
        if (!setup.isEmpty())
            QVERIFY(execute(m_path, setup.constData()));
    }
    {
        SqlitePreferencesStore store(m_path);
        QCOMPARE(store.read(u"old"_s), kept);
        QVERIFY(store.write(u"new"_s, "2"));
    }
    // Each way of starting must end with the same two marks, the program's id and the layout
    // version, which later openings go by.
    QCOMPARE(query(m_path, "PRAGMA application_id"), QStringList{QString::number(PreferencesSchema::kApplicationId)});
    QCOMPARE(query(m_path, "PRAGMA user_version"), QStringList{QString::number(PreferencesSchema::kVersion)});
    // Opened once more to see that the store accepts a file carrying its own marks.
    SqlitePreferencesStore reopened(m_path);
    QCOMPARE(reopened.read(u"new"_s), std::optional<QByteArray>("2"));
}

void TestSqlitePreferencesStore::foreignDatabaseIsReportedAndLeftAlone_data()
{
    QTest::addColumn<QByteArray>("setup");
    // This table alone would be accepted as an earlier file of ours, so in the rows built on it
    // the one addition is the reason for the refusal.
    const QByteArray ours = kEarlierTable;
    QTest::newRow("another program's table")
        << QByteArray("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES (1, 'x');");
    QTest::newRow("in WAL mode")
        << QByteArray("PRAGMA journal_mode=WAL; CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('x');");
    // The name is right but the columns are not: it has name and data where ours has key and
    // value.
    QTest::newRow("a table named like ours") << QByteArray("CREATE TABLE preferences (name TEXT, data BLOB);");
    QTest::newRow("our table beside another") << ours + "CREATE TABLE extra (x);";
    QTest::newRow("another program's mark") << ours + "PRAGMA application_id = 1234;";
    QTest::newRow("a version number of its own") << ours + "PRAGMA user_version = 7;";
    // The right mark with a version one higher than the program knows. An older program must not
    // touch such a file, as it cannot know the newer layout.
    QTest::newRow("a newer version of ours")
        << ours + "PRAGMA application_id = " + QByteArray::number(PreferencesSchema::kApplicationId)
            + "; PRAGMA user_version = " + QByteArray::number(PreferencesSchema::kVersion + 1) + ";";
}

void TestSqlitePreferencesStore::foreignDatabaseIsReportedAndLeftAlone()
{
    QFETCH(QByteArray, setup);
    QVERIFY(execute(m_path, setup.constData()));
    // The state after the setup and before any store has seen the file; nothing below may change a
    // single byte of it.
    const QByteArray before = SqliteFile::bytes(m_path);
    QVERIFY(!before.isEmpty());

    {
        SqlitePreferencesStore store(m_path);
        const QString key = u"saved_hearings_json_v1"_s;
        QVERIFY_THROWS_EXCEPTION(PreferencesStoreError, store.read(key));
        QVERIFY(!store.write(key, "[]"));
        QVERIFY(!store.remove(key));
        bool asked = false;
        // The decision would write a value. It must not even be asked, since there is no
        // trustworthy current value to decide on.
        QVERIFY_THROWS_EXCEPTION(PreferencesStoreError, store.update(key, [&asked](const auto &, const auto &) {
            asked = true;
            return PreferencesChange::write("[]");
        }));
        QVERIFY(!asked);
    }
    // Compared after the store has gone, so that a change made only while closing would be noticed
    // as well.
    QVERIFY(SqliteFile::bytes(m_path) == before);
}

void TestSqlitePreferencesStore::updateAppliesTheDecision_data()
{
    QTest::addColumn<std::optional<QByteArray>>("stored");
    QTest::addColumn<int>("kind");
    QTest::addColumn<std::optional<QByteArray>>("expected");
    using Kind = PreferencesChange::Kind;
    const std::optional<QByteArray> absent;
    // Each decision is tried on a stored value and on an absent one. Writing joins the current
    // value, a plus sign and the value of another key: "a" becomes "a+b", and nothing becomes
    // "+b".
    QTest::newRow("keep") << std::optional<QByteArray>("a") << int(Kind::Keep) << std::optional<QByteArray>("a");
    QTest::newRow("keep nothing") << absent << int(Kind::Keep) << absent;
    QTest::newRow("write over") << std::optional<QByteArray>("a") << int(Kind::Write) << std::optional<QByteArray>("a+b");
    QTest::newRow("write new") << absent << int(Kind::Write) << std::optional<QByteArray>("+b");
    QTest::newRow("remove") << std::optional<QByteArray>("a") << int(Kind::Remove) << absent;
    QTest::newRow("remove nothing") << absent << int(Kind::Remove) << absent;
}

void TestSqlitePreferencesStore::updateAppliesTheDecision()
{
    QFETCH(std::optional<QByteArray>, stored);
    QFETCH(int, kind);
    QFETCH(std::optional<QByteArray>, expected);
    SqlitePreferencesStore store(m_path);
    // Read from inside the update below, to show that the decision may depend on a second key.
    QVERIFY(store.write(u"other"_s, "b"));
    if (stored)
        QVERIFY(store.write(u"k"_s, *stored));

    std::optional<QByteArray> seen;
    // The callback gets the current value and a function that reads other keys within the same
    // update; what it returns says what happens to the key.
    const bool applied = store.update(u"k"_s, [&](const std::optional<QByteArray> &value,
                                                 const PreferencesStore::ReadInUpdate &read) {
        seen = value;
        switch (PreferencesChange::Kind(kind)) {
        case PreferencesChange::Kind::Keep:
            return PreferencesChange::keep();
        case PreferencesChange::Kind::Write:
            return PreferencesChange::write(value.value_or("") + "+" + read(u"other"_s).value_or("?"));
        case PreferencesChange::Kind::Remove:
            return PreferencesChange::remove();
        }
        // Reached only by a number outside the three cases, so that each path returns a decision.
        return PreferencesChange::keep();
    });
    // Applied does not mean changed: keeping a value and removing an absent key count as success
    // too.
    QVERIFY(applied);
    QCOMPARE(seen, stored);
    QCOMPARE(store.read(u"k"_s), expected);
    // Committed: another connection sees it.
    QCOMPARE(SqlitePreferencesStore(m_path).read(u"k"_s), expected);
}

void TestSqlitePreferencesStore::failedUpdateLeavesNoTransactionOpen()
{
    SqlitePreferencesStore store(m_path);
    QVERIFY(store.write(u"k"_s, "kept"));
    // The return type is spelled out because the body only throws, and it would otherwise be
    // deduced as void.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, store.update(u"k"_s, [](const auto &, const auto &) -> PreferencesChange {
        throw std::runtime_error("cannot read it");
    }));
    QCOMPARE(store.read(u"k"_s), std::optional<QByteArray>("kept"));
    // Later writes are committed one by one, not held in a transaction left open.
    QVERIFY(store.write(u"k"_s, "later"));
    // A second connection sees committed data only, so it would still read "kept" if the failed
    // update had left its transaction open.
    QCOMPARE(SqlitePreferencesStore(m_path).read(u"k"_s), std::optional<QByteArray>("later"));
}

void TestSqlitePreferencesStore::updateIsRefusedWhileAnotherHoldsTheStore()
{
    // The short wait keeps the refused update below from holding up the test.
    SqlitePreferencesStore store(m_path, std::chrono::milliseconds(100));
    QVERIFY(store.write(u"k"_s, "before"));
    bool asked = false;
    const auto append = [&asked](const std::optional<QByteArray> &value, const PreferencesStore::ReadInUpdate &) {
        asked = true;
        return PreferencesChange::write(value.value_or("") + "+1");
    };
    {
        // Holds the write lock until the end of this block, so the same update can be tried under
        // the lock and again after it.
        const WriteLockHolder other(m_path);
        QVERIFY(other.isHolding());
        QVERIFY(!store.update(u"k"_s, append));
        QVERIFY(!asked); // refused before reading: nothing was decided on a stale value
        // In WAL mode a writer does not block readers, so reading works while the update is
        // refused.
        QCOMPARE(store.read(u"k"_s), std::optional<QByteArray>("before"));
    }
    QVERIFY(store.update(u"k"_s, append));
    // The addition stands there once: the refused attempt has left no trace, and the later one
    // built on the value from before.
    QCOMPARE(store.read(u"k"_s), std::optional<QByteArray>("before+1"));
}

void TestSqlitePreferencesStore::missingFolderIsCreated()
{
    // Neither a nor a/b exists yet, so more than one level has to be created.
    const QString path = m_dir->filePath(u"a/b/preferences.sqlite3"_s);
    SqlitePreferencesStore store(path);
    QVERIFY(store.write(u"k"_s, "v"));
    QVERIFY(QFile::exists(path));
}

void TestSqlitePreferencesStore::damagedFileIsReportedAndLeftAlone_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The table is filled before init makes the folder for this test, so the sample database needs
    // a folder of its own.
    QTemporaryDir scratch;
    const QByteArray healthy = healthyDatabase(scratch.filePath(u"healthy.sqlite3"_s));
    // Makes sure that the sample is longer than twenty pages of 4096 bytes, so that cutting it in
    // half or overwriting its second page really does damage.
    QVERIFY(healthy.size() > 20 * 4096);

    QTest::newRow("text file") << QByteArray("{\"saved_hearings_json_v1\": []}\n").repeated(200);
    // The opening text of an SQLite file and nothing else: 16 bytes, where the whole header takes
    // 100.
    QTest::newRow("shorter than a header") << QByteArray("SQLite format 3\0", 16);
    // The first 100 bytes are a complete, genuine header, so the file looks right until its
    // content is read. The bytes after it come from a formula and are the same in each run.
    QByteArray garbage = healthy.left(100);
    for (int i = 0; i < 8192; ++i)
        garbage += char((i * 7919) % 251);
    QTest::newRow("header and garbage") << garbage;
    QTest::newRow("cut in half") << healthy.left(healthy.size() / 2);
    QByteArray brokenPage = healthy;
    // Counting from 0, byte 4096 is the first one of the second page.
    for (int i = 0; i < 64; ++i)
        brokenPage[4096 + i] = char(0xff); // the table's root page header
    QTest::newRow("broken page") << brokenPage;
}

void TestSqlitePreferencesStore::damagedFileIsReportedAndLeftAlone()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(writeFileBytes(m_path, bytes));

    // A stored value: reading it reaches the broken page too (the whole file
    // is checked only with the daily copy, not as it opens).
    SqlitePreferencesStore store(m_path);
    QVERIFY_THROWS_EXCEPTION(PreferencesStoreError, store.read(u"key1"_s));
    QVERIFY(!store.write(u"key1"_s, "[]"));
    QVERIFY(!store.remove(u"key1"_s));
    // Asked a second time, because the first failure must not leave the store in a state where the
    // damaged file reads as if keys were merely absent.
    QVERIFY_THROWS_EXCEPTION(PreferencesStoreError, store.read(u"key1"_s));

    // The refused write and remove must not have repaired, emptied or replaced the file, which may
    // still be wanted for a rescue.
    QVERIFY(SqliteFile::bytes(m_path) == bytes);
}

void TestSqlitePreferencesStore::restoredFileIsReadWithoutRestart()
{
    const QByteArray healthy = healthyDatabase(m_dir->filePath(u"backup.sqlite3"_s));
    QVERIFY(writeFileBytes(m_path, "not a database, not at all; some other file altogether"));
    SqlitePreferencesStore store(m_path);
    // The same store object meets the bad file first and the good one later; it is not made anew
    // in between.
    QVERIFY_THROWS_EXCEPTION(PreferencesStoreError, store.read(u"key1"_s));

    QVERIFY(QFile::remove(m_path));
    QVERIFY(writeFileBytes(m_path, healthy));
    // The failed opening must not be remembered: the store has to open the path again and find
    // key1 as the sample wrote it, 3000 times 'b'.
    QCOMPARE(store.read(u"key1"_s), std::optional<QByteArray>(QByteArray(3000, 'b')));
}

void TestSqlitePreferencesStore::threadsWriteThroughOwnConnections()
{
    SqlitePreferencesStore store(m_path);
    constexpr int kRounds = 200;
    // The worker uses the same store object from its own thread and writes a different key, so the
    // two sides compete for the file but not for a value.
    std::unique_ptr<QThread> writer(QThread::create([&store] {
        for (int i = 1; i <= kRounds; ++i)
            store.write(u"worker"_s, QByteArray::number(i));
    }));
    writer->start();
    // Failures are counted and checked after the loop. A failing check inside it would leave the
    // function while the worker is still running and using the store.
    int failures = 0;
    for (int i = 1; i <= kRounds; ++i) {
        failures += store.write(u"ui"_s, QByteArray::number(i)) ? 0 : 1;
        failures += store.read(u"ui"_s) == std::optional<QByteArray>(QByteArray::number(i)) ? 0 : 1;
    }
    // The worker has to be finished before its last value is read and before the store is
    // destroyed.
    QVERIFY(writer->wait(60'000));
    QCOMPARE(failures, 0);
    // The worker does not report its results, so its last number, 200, is the sign that its final
    // write went through.
    QCOMPARE(store.read(u"worker"_s), std::optional<QByteArray>(QByteArray::number(kRounds)));
}

void TestSqlitePreferencesStore::logIsFoldedInOffTheWritersPath()
{
    SqlitePreferencesStore store(m_path);
    // Some 6,000 pages (24 MB): more than the checkpointer's thousand, less
    // than the ten thousand from which a writer folds the log itself.
    const QByteArray value(8000, 'v');
    // The 500 keys are written six times over, so the log grows to several times what the values
    // need in the file.
    for (int i = 0; i < 3000; ++i)
        QVERIFY(store.write(u"k%1"_s.arg(i % 500), value));
    // Once the checkpointer has folded it in, the next write starts the log
    // again, cut back to its size limit.
    QVERIFY(QTest::qWaitFor([&] {
        // The write belongs in the condition: the log is only cut when writing starts it again, so
        // waiting alone would never see it shrink.
        store.write(u"after"_s, "1");
        // The limit comes to 8,454,144 bytes, and a log of some 24 MB cannot pass before it was
        // cut. The wait ends after 30 seconds at the latest.
        return QFileInfo(m_path + u"-wal"_s).size() <= 8 * 1024 * 1024 + 64 * 1024;
    }, 30'000));
    // The last of the loaded keys to be written (2999 % 500 is 499), so it would be missing if the
    // end of the log had been lost.
    QCOMPARE(store.read(u"k499"_s), std::optional<QByteArray>(value));
}

void TestSqlitePreferencesStore::changeMarkSeesEveryWriter()
{
    SqlitePreferencesStore store(m_path);
    SqlitePreferencesStore otherCopy(m_path);
    QVERIFY(store.write(u"k"_s, "1"));
    // The mark is only compared with earlier ones for being equal or not; how much it changes, and
    // in which direction, is left open.
    const quint64 start = store.changeMark();
    // Reads change nothing, here or elsewhere.
    QCOMPARE(store.read(u"k"_s), std::optional<QByteArray>("1"));
    QCOMPARE(otherCopy.read(u"k"_s), std::optional<QByteArray>("1"));
    QCOMPARE(store.changeMark(), start);

    // Another copy of the program, another thread of this one, this thread.
    QVERIFY(otherCopy.write(u"k"_s, "2"));
    // Each mark is kept and compared with the one after it, so a writer that goes unnoticed cannot
    // hide behind an earlier change.
    const quint64 afterOtherCopy = store.changeMark();
    QVERIFY(afterOtherCopy != start);
    std::unique_ptr<QThread> worker(QThread::create([&store] { store.write(u"k"_s, "3"); }));
    worker->start();
    // Waiting first makes sure that the worker's write is complete when the mark is read again.
    QVERIFY(worker->wait(60'000));
    const quint64 afterWorker = store.changeMark();
    QVERIFY(afterWorker != afterOtherCopy);
    QVERIFY(store.update(u"k"_s, [](const std::optional<QByteArray> &, const PreferencesStore::ReadInUpdate &) {
        return PreferencesChange::write("4");
    }));
    // A write made through update must count as well as one made through write.
    QVERIFY(store.changeMark() != afterWorker);
}

void TestSqlitePreferencesStore::defaultPathIsInApplicationData()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Never the user's own data: QtTest's test mode puts it under ".qttest"
    // ("qttest" on Windows).
    const QStringList parts = folder.split(u'/');
    // Relies on the test mode switched on in initTestCase. The folder is printed on failure, as it
    // is the first thing one needs to know then.
    QVERIFY2(parts.contains(u".qttest"_s) || parts.contains(u"qttest"_s), qPrintable(folder));
    QCOMPARE(SqlitePreferencesStore::defaultPath(), folder + u"/preferences.sqlite3"_s);
}

QTEST_GUILESS_MAIN(TestSqlitePreferencesStore)
#include "tst_sqlite_preferences_store.moc"
