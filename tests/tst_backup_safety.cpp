/*
 * Runs the backup, restore and export services against real SQLite files and checks, after a
 * refusal or a failure, that the live data still lists the records it held. A store opened on a
 * temporary folder is installed as the shared instance; the helpers that save and list records go
 * through the storage singletons, so they need that store in place first. Most asynchronous calls
 * go through awaitStore, which yields a result or an error. Helper programs in processes of their
 * own hold locks, rewrite a file or die in the middle of a copy. Outcomes are judged by file
 * digests, folder listings and exact error messages as well as by success or failure.
 */
#include "models/draft_hearing.h"
#include "models/hearing_form_data.h"
#include "models/saved_hearing.h"
#include "services/data_backup.h"
#include "services/data_backup_service.h"
#include "services/draft_hearing_storage.h"
#include "services/export_service.h"
#include "services/hearing_storage.h"
#include "services/preferences_store_error.h"
#include "services/protected_files.h"
#include "services/sqlite_preferences_store.h"
#include "services/store_queues.h"
#include "services/write_target_refused.h"
#include "support/await_callback.h"
#include "support/fake_file_dialog_service.h"
#include "support/fake_file_opener.h"
#include "support/small_file_system.h"
#include "support/sqlite_file.h"
#include "support/test_data.h"
#include "utils/errors.h"
#include "utils/local_date_time.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const LocalDateTime kNow(QDate(2026, 12, 17), 21, 5, 9);

QByteArray digest(const QString &path)
{
    // Equal digests taken before and after a call show that it left the file's bytes alone, which
    // equal record lists could not show.
    return QCryptographicHash::hash(SqliteFile::bytes(path), QCryptographicHash::Sha256);
}

// textLength counts characters and makes a record bulky: 4000 gives a memo of 4000 copies of one
// character, 12,000 bytes as UTF-8. Records made here share one creation time, so only the id
// tells them apart.
SavedHearing hearing(const QString &id, int textLength = 0)
{
    HearingFormData record;
    record.customerName = u"山田 太郎 "_s + id;
    record.otherMemo = QString(textLength, u'字');
    return SavedHearing::createNew(record, id, LocalDateTime(QDate(2026, 12, 1), 10, 0));
}

// The ids of the saved interviews in a backup, or the keys of its drafts.
QSet<QString> keysIn(const QString &file, const char *table = "saved_hearings")
{
    // A table name cannot be bound as an SQL parameter, so it is joined into the text; pass a
    // literal only. The temporary byte array lives until the query call returns, which keeps the
    // constData pointer valid.
    const QStringList keys = SqliteFile::query(file, QByteArray("SELECT record_key FROM ").append(table).constData());
    // A set, because callers ask which records are present, not in what order.
    return QSet<QString>(keys.cbegin(), keys.cend());
}

// The parts that copies on their way leave beside `target`.
QStringList partsOf(const QString &target)
{
    const QFileInfo info(target);
    // For backup.sqlite3 the pattern is backup.sqlite3.*part, which the finished file itself does
    // not match. QDir leaves hidden files out of a listing unless they are asked for.
    return QDir(info.absolutePath()).entryList({info.fileName() + u".*part"_s}, QDir::Files | QDir::Hidden);
}

// A helper program driven line by line (sqlite_holder, backup_writer).
class Helper final
{
public:
    Helper(const QString &program, const QStringList &arguments)
    {
        // The helper's error output goes straight to the test's own, so next() reads nothing but
        // the lines printed on standard output.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, arguments);
    }
    ~Helper()
    {
        // The helper is asked to stop and killed if it has not ended within 10 s. The second wait
        // lets a killed process really end, so the file locks it held are gone before the test
        // goes on; after a normal stop that wait returns at once.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("stop\n");
            if (!m_process.waitForFinished(10'000))
                m_process.kill();
            m_process.waitForFinished();
        }
    }
    Q_DISABLE_COPY_MOVE(Helper)

    // The next line it prints ("" when none came within 20 s).
    QString next()
    {
        QElapsedTimer clock;
        clock.start();
        // Waits in slices of 200 ms so that a helper that has ended is noticed early instead of
        // after the full 20 s. A line already received is still returned after the exit, because
        // the loop looks for one first.
        while (!m_process.canReadLine() && clock.elapsed() < 20'000) {
            if (!m_process.waitForReadyRead(200) && m_process.state() == QProcess::NotRunning)
                break;
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // In the busy-file test this is the signal on which the holder gives up its lock.
    void tell() { m_process.write("go\n"); }
    bool finish()
    {
        m_process.closeWriteChannel();
        return m_process.waitForFinished(30'000);
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

// Runs backup_writer to completion; its exit status.
QProcess::ExitStatus runBackupWriter(const QString &database, const QString &target, bool killAtRename)
{
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{database, target};
    if (killAtRename)
        arguments << u"kill-at-rename"_s;
    writer.start(QStringLiteral(BACKUP_WRITER_PATH), arguments);
    if (!writer.waitForFinished(60'000))
        return QProcess::CrashExit;
    // A failing exit code is reported as a crash, like a writer that did not finish in 60 s.
    // NormalExit therefore means that the writer ended by itself with code 0.
    if (writer.exitStatus() == QProcess::NormalExit && writer.exitCode() != 0)
        return QProcess::CrashExit;
    return writer.exitStatus();
}

// Another name for the same file: a hard link.
bool hardLink(const QString &existing, const QString &link)
{
#ifdef Q_OS_WIN
    // CreateHardLinkW takes the new name first, while link() in the other branch takes the
    // existing file first.
    return CreateHardLinkW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(link).utf16()),
                           reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(existing).utf16()), nullptr);
#else
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) == 0;
#endif
}

} // namespace

// Backups, restores and exports change nothing unless they can finish, say
// the truth when they cannot, read an offered file as one state, refuse one
// that does not read as the stores read it or whose schema is not exactly
// ours, never write over the data, and leave a whole file under every name.
class TestBackupSafety final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before and cleanup after each test function, and around each row of a
    // data-driven one, so no row sees the records of another.
    void init();
    void cleanup();
    void restoreThatCannotFinishChangesNothing_data();
    void restoreThatCannotFinishChangesNothing();
    void unreadableRecordsAreRefused_data();
    void unreadableRecordsAreRefused();
    void ourEarlierFilesAreRestored_data();
    void ourEarlierFilesAreRestored();
    void hostileSchemasAreRefusedAtOnce_data();
    void hostileSchemasAreRefusedAtOnce();
    void noFileIsWrittenOverTheData_data();
    void noFileIsWrittenOverTheData();
    void killAtTheRenameLeavesTheOldBackup();
    void leftoverPartsMakeRoomOnAFullDisk();
    void busyFileIsWaitedForNotCalledDamaged();
    void fileChangingWhileReadGivesOneState();
    void damageIsFoundWithTheDailyCopy();

private:
    // A store on `path`, installed for the services.
    void openStore(const QString &path, std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(300));
    void closeStore();
    void save(const QString &id, int textLength = 0);
    void draft(int n);
    QStringList savedIds();
    QStringList draftKeys();

    std::unique_ptr<QTemporaryDir> m_dir;
    // The path of the store opened last. It outlives closeStore, so a test can close the store,
    // work on the file and open it again.
    QString m_path;
    // Owns the store that PreferencesStore hands out as a plain pointer, which is why it must be
    // uninstalled before it is destroyed.
    std::unique_ptr<SqlitePreferencesStore> m_store;
};

void TestBackupSafety::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The database goes one folder down, so files placed in the temporary folder itself lie
    // outside the data folder and do not show up in its listings.
    openStore(m_dir->filePath(u"data/preferences.sqlite3"_s));
}

void TestBackupSafety::cleanup()
{
    // The store closes first, so that it has no file open in the folder when the folder is
    // deleted.
    closeStore();
    m_dir.reset();
}

void TestBackupSafety::openStore(const QString &path, std::chrono::milliseconds busyTimeout)
{
    // The old store goes before the new one is created, so two stores never have the same file
    // open from here.
    closeStore();
    // Tests reopen with openStore(m_path), so path can refer to this very member. The
    // self-assignment does no harm, but closeStore must not clear m_path, or the path would be
    // empty by now.
    m_path = path;
    m_store = std::make_unique<SqlitePreferencesStore>(path, busyTimeout);
    PreferencesStore::setInstance(m_store.get());
}

void TestBackupSafety::closeStore()
{
    // The order matters: queued work may still use the store, so it finishes first, then the
    // shared pointer is cleared, and only then is the object destroyed.
    StoreQueues::waitUntilIdle();
    PreferencesStore::setInstance(nullptr);
    m_store.reset();
}

void TestBackupSafety::save(const QString &id, int textLength)
{
    // QVERIFY returns from this helper only. A failed save marks the test as failed, but the
    // calling test runs on.
    QVERIFY(awaitStore<void>(
        [&](QObject *c, auto done) { HearingStorage::instance().upsert(hearing(id, textLength), c, done); }));
}

void TestBackupSafety::draft(int n)
{
    QVERIFY(awaitStore<bool>([&](QObject *c, auto done) {
        HearingFormData record;
        record.customerName = u"下書き %1"_s.arg(n);
        // Each n gives a phone number of its own, and so a draft of its own: 1 becomes
        // 090-0000-0001, which the tests expect to find under the key 09000000001. Two calls with
        // the same n would not give two distinct numbers.
        record.phone = u"090-0000-%1"_s.arg(n, 4, 10, QChar(u'0'));
        DraftHearingStorage::instance().saveDraft(record, u"basic_info"_s, c, done);
    }));
}

QStringList TestBackupSafety::savedIds()
{
    auto rows = awaitStore<QList<StoredRecord>>([](QObject *c, auto done) { HearingStorage::instance().listRows(c, done); });
    QStringList ids;
    // A listing that fails counts as an empty list, so the caller's comparison fails instead of
    // the test reading a value that is not there. The order is the one listRows gives, and callers
    // compare it with the order in which the records were saved.
    for (const StoredRecord &row : rows ? rows.value() : QList<StoredRecord>{})
        ids << row.key;
    return ids;
}

QStringList TestBackupSafety::draftKeys()
{
    auto rows =
        awaitStore<QList<StoredRecord>>([](QObject *c, auto done) { DraftHearingStorage::instance().listRows(c, done); });
    QStringList keys;
    // As in savedIds, a failed listing reads as no drafts.
    for (const StoredRecord &row : rows ? rows.value() : QList<StoredRecord>{})
        keys << row.key;
    return keys;
}

void TestBackupSafety::restoreThatCannotFinishChangesNothing_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("another program holds the data") << u"lock"_s;
    // The two full-disk rows differ in when the room runs out: here while the store is open, in
    // the next row before it is opened again.
    QTest::newRow("the disk is full") << u"full"_s;
    QTest::newRow("the disk was full at start") << u"full at start"_s;
}

void TestBackupSafety::restoreThatCannotFinishChangesNothing()
{
    QFETCH(QString, cause);
    std::unique_ptr<SmallFileSystem> disk;
    if (cause != u"lock") {
        // The size is in KiB, so this is 2 MiB: room for the small records below, and quickly
        // filled up later.
        disk = std::make_unique<SmallFileSystem>(2048);
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->whyNot()));
        openStore(disk->filePath(u"data/preferences.sqlite3"_s));
    }
    // A backup of ten interviews, then twenty of each kind: what the restore
    // would replace.
    QStringList ids;
    for (int i = 1; i <= 10; ++i)
        save(ids.emplaceBack(u"s%1"_s.arg(i)));
    // The backup lies in the ordinary temporary folder even when the data is on the small disk, so
    // filling that disk leaves the offered file readable.
    const QString backup = m_dir->filePath(u"backup.sqlite3"_s);
    DataBackup::write(*m_store, backup);
    for (int i = 11; i <= 20; ++i)
        save(ids.emplaceBack(u"s%1"_s.arg(i)));
    for (int i = 1; i <= 20; ++i)
        draft(i);
    // Taken while the store still works, as the state to find again at the end. The size check
    // below guards against comparing two empty lists.
    const QStringList drafts = draftKeys();
    QCOMPARE(drafts.size(), 20);

    std::unique_ptr<Helper> holder;
    if (cause == u"lock") {
        // Another program (a database browser, say) holds the file: the
        // next start finds it locked.
        closeStore();
        holder = std::make_unique<Helper>(QStringLiteral(SQLITE_HOLDER_PATH), QStringList{u"lock"_s, m_path});
        // Waiting for this line makes sure the lock is held before the store is opened; starting
        // the process alone would leave that to chance.
        QCOMPARE(holder->next(), u"locked"_s);
        openStore(m_path);
    } else if (cause == u"full") {
        QVERIFY(disk->fill());
    } else {
        closeStore();
        QVERIFY(disk->fill());
        openStore(m_path);
    }
    // Listed only now, because closing and opening a store can itself add or remove SQLite's side
    // files. From here on, a difference comes from the restore.
    const QStringList before = QDir(QFileInfo(m_path).absolutePath()).entryList(QDir::Files);

    auto restored = awaitStore<QString>([&](QObject *c, auto done) { DataBackupService::restore(backup, c, done); },
                                        30'000);
    QVERIFY(restored.failedWith<StateError>());
    // The message is the one for "not now": the backup is good, and it is the place it would be
    // restored to that is not ready.
    QCOMPARE(restored.errorMessage(), DataBackupService::kRestoreNotNowMessage.toString());
    // Nothing was moved aside, nothing kept, nothing new beside the data.
    QCOMPARE(QDir(QFileInfo(m_path).absolutePath()).entryList(QDir::Files), before);
    QVERIFY(QDir(DataBackup::folderFor(*m_store)).entryList(QDir::Files).isEmpty());

    // Once the other program has gone or the disk has room, the next start
    // finds everything.
    holder.reset();
    if (disk)
        disk->free();
    openStore(m_path);
    QCOMPARE(savedIds(), ids);
    QCOMPARE(draftKeys(), drafts);
}

void TestBackupSafety::unreadableRecordsAreRefused_data()
{
    QTest::addColumn<QByteArray>("spoil"); // SQL run on a good backup
    // The number the refusal must name, so the check has to count the bad records rather than stop
    // at the first.
    QTest::addColumn<int>("unreadable");
    QTest::newRow("a record that is not JSON")
        << QByteArray("UPDATE saved_hearings SET record = '{not json' WHERE record_key = 's2';") << 1;
    // '[' a hundred thousand times, and as many ']'.
    QTest::newRow("a record nested 100,000 levels deep")
        << QByteArray("UPDATE saved_hearings SET record = '{\"id\":\"s3\",\"x\":' || replace(hex(zeroblob(100000)), '00', '[') "
                      "|| replace(hex(zeroblob(100000)), '00', ']') || '}' WHERE record_key = 's3';")
        << 1;
    // An empty array is valid JSON but no draft, so parsing alone does not make a record readable.
    // Two rows are spoiled, and the message must say 2.
    QTest::newRow("two drafts that are no drafts")
        << QByteArray("UPDATE phone_drafts SET record = '[]' WHERE seq IN (SELECT seq FROM phone_drafts LIMIT 2);") << 2;
    // Again valid JSON with the expected keys; it is the word in place of a date that does not
    // read. Drafts kept in the preferences table are checked like those in a table of their own.
    QTest::newRow("a lifestyle draft that does not read")
        << QByteArray("INSERT INTO preferences (key, value) VALUES ('lifestyle_draft_v1:common:local', "
                      "'{\"profileId\":\"common\",\"savedAt\":\"yesterday\",\"basicInfo\":{},\"planOverview\":{}}');")
        << 1;
    // The list itself parses; its one entry is a number instead of a record, which counts as one
    // unreadable record.
    QTest::newRow("an earlier version's list with a bad entry")
        << QByteArray("INSERT INTO preferences (key, value) VALUES ('saved_hearings_json_v1', '[5]');") << 1;
}

void TestBackupSafety::unreadableRecordsAreRefused()
{
    QFETCH(QByteArray, spoil);
    QFETCH(int, unreadable);
    for (const QString &id : {u"s1"_s, u"s2"_s, u"s3"_s})
        save(id);
    for (int i = 1; i <= 3; ++i)
        draft(i);
    const QString backup = m_dir->filePath(u"offered.sqlite3"_s);
    DataBackup::write(*m_store, backup);
    QVERIFY(SqliteFile::execute(backup, spoil.constData()));
    // Saved after the backup was made, so a restore that went through despite the refusal would
    // show up as this record missing from the list.
    save(u"after"_s);
    const QByteArray offered = digest(backup);

    const QString message = DataBackupService::kUnreadableRecordsMessage.toString().arg(unreadable);
    auto inspected = awaitStore<DataBackupService::Offer>(
        [&](QObject *c, auto done) { DataBackupService::inspect(backup, c, done); });
    QVERIFY(inspected.failedWith<FormatError>());
    QCOMPARE(inspected.errorMessage(), message);
    // The restore is asked for although the inspection has refused the file: it must check by
    // itself and give the same error, whatever the caller did before.
    auto restored = awaitStore<QString>([&](QObject *c, auto done) { DataBackupService::restore(backup, c, done); });
    QVERIFY(restored.failedWith<FormatError>());
    QCOMPARE(restored.errorMessage(), message);

    // Nothing changed: every save still works and lists.
    QCOMPARE(digest(backup), offered);
    save(u"later"_s);
    QCOMPARE(savedIds(), (QStringList{u"s1"_s, u"s2"_s, u"s3"_s, u"after"_s, u"later"_s}));
    QCOMPARE(draftKeys().size(), 3);
    QVERIFY(QDir(DataBackup::folderFor(*m_store)).entryList(QDir::Files).isEmpty());
}

void TestBackupSafety::ourEarlierFilesAreRestored_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("drafts");
    QTest::newRow("an earlier version's file, each list one value")
        << u"version 1"_s << QStringList{u"7-0"_s, u"7-1"_s, u"7-2"_s}
        << QStringList{u"09070000"_s, u"09070001"_s, u"09070002"_s};
    // Missing list indexes are accepted, whereas an extra index on an expression is refused in the
    // next test.
    QTest::newRow("this layout before the list's indexes")
        << u"no list indexes"_s << QStringList{u"s1"_s, u"s2"_s} << QStringList{u"09000000001"_s};
    // ANALYZE adds a table of SQLite's own (sqlite_stat1), so a check that let in nothing but our
    // tables and indexes would turn this file away.
    QTest::newRow("a copy with SQLite's statistics (ANALYZE)")
        << u"analysed"_s << QStringList{u"s1"_s, u"s2"_s} << QStringList{u"09000000001"_s};
}

void TestBackupSafety::ourEarlierFilesAreRestored()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, drafts);
    const QString backup = m_dir->filePath(u"offered.sqlite3"_s);
    if (kind == u"version 1") {
        QVERIFY(QFile::copy(QStringLiteral(POLANICA_TEST_DATA_DIR "/preferences_v1.sqlite3"), backup));
        // QFile::copy takes the permissions along, so a read-only test file would give a read-only
        // backup.
        QFile::setPermissions(backup, QFile::ReadOwner | QFile::WriteOwner);
    } else {
        save(u"s1"_s);
        save(u"s2"_s);
        draft(1);
        DataBackup::write(*m_store, backup);
        QVERIFY(SqliteFile::execute(backup, kind == u"analysed" ? "ANALYZE;"
                                                                : "DROP INDEX saved_hearings_list; DROP INDEX phone_drafts_list;"));
    }
    // Not in the backup, so it must be gone afterwards: the final comparison shows that a restore
    // replaces the data and does not merge into it.
    save(u"replaced"_s);

    const DataBackup::Inspection inspection = DataBackup::inspect(backup);
    QCOMPARE(inspection.verdict, DataBackup::Verdict::Ours);
    QCOMPARE(inspection.savedCount, ids.size());
    QCOMPARE(inspection.draftCount, drafts.size());
    auto restored = awaitStore<QString>([&](QObject *c, auto done) { DataBackupService::restore(backup, c, done); });
    QVERIFY2(restored, qPrintable(restored.errorMessage()));
    QCOMPARE(savedIds(), ids);
    QCOMPARE(draftKeys(), drafts);
}

void TestBackupSafety::hostileSchemasAreRefusedAtOnce_data()
{
    QTest::addColumn<QByteArray>("change"); // SQL run on a good backup
    // The view below bears the same column names as the real table, so a check of names alone
    // would not tell them apart.
    const QByteArray recordColumns = "seq, record_key, record, name, furigana, telephone, phone_digits, site, "
                                     "updated_at, step, attachments, search_text";
    // The recursion has no limit, so counting or reading the rows would never end. The file has to
    // be refused from its schema, before a row is read.
    QTest::newRow("an endless view in place of a table")
        << QByteArray("DROP TABLE saved_hearings; CREATE VIEW saved_hearings (" + recordColumns
                      + ") AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                        "SELECT i, 'k' || i, '{}', '', '', '', '', '', '', '', 0, '' FROM n;");
    // This view answers the same queries as the table and adds one row, 'extra'. The last check of
    // the test looks for that key in the live store.
    QTest::newRow("a view that adds a value")
        << QByteArray("ALTER TABLE preferences RENAME TO kept; CREATE VIEW preferences AS "
                      "SELECT key, value FROM kept UNION ALL SELECT 'extra', '1';");
    // With such a file in use as the data, the first interview inserted would empty the
    // preferences table.
    QTest::newRow("a trigger")
        << QByteArray("CREATE TRIGGER wipe AFTER INSERT ON saved_hearings BEGIN DELETE FROM preferences; END;");
    QTest::newRow("a table of another program") << QByteArray("CREATE TABLE notes (body TEXT);");
    QTest::newRow("a column more") << QByteArray("ALTER TABLE saved_hearings ADD COLUMN extra TEXT;");
    // The tables are untouched here, so this row passes only if indexes are compared as well.
    QTest::newRow("an index on an expression") << QByteArray("CREATE INDEX odd ON phone_drafts (length(record));");
}

void TestBackupSafety::hostileSchemasAreRefusedAtOnce()
{
    QFETCH(QByteArray, change);
    save(u"kept"_s);
    draft(1);
    const QString backup = m_dir->filePath(u"offered.sqlite3"_s);
    DataBackup::write(*m_store, backup);
    QVERIFY(SqliteFile::execute(backup, change.constData()));
    const QByteArray offered = digest(backup);

    // The inspection runs on a worker of its own: a save asked for meanwhile
    // is not held up behind it.
    QElapsedTimer clock;
    clock.start();
    QObject context;
    std::optional<StoreResult<DataBackupService::Offer>> inspected;
    // Called directly and not through awaitStore, because the inspection must still be under way
    // while the next line saves a record.
    DataBackupService::inspect(backup, &context, [&](StoreResult<DataBackupService::Offer> result) {
        inspected.emplace(std::move(result));
    });
    save(u"meanwhile"_s);
    // Bounds the save: one queued behind the inspection would take as long as the inspection does.
    QVERIFY(clock.elapsed() < 5'000);
    QVERIFY(QTest::qWaitFor([&] { return inspected.has_value(); }, 10'000));
    QVERIFY(inspected->failedWith<FormatError>());
    QCOMPARE(inspected->errorMessage(), DataBackupService::kNotOursMessage.toString());

    auto restored = awaitStore<QString>([&](QObject *c, auto done) { DataBackupService::restore(backup, c, done); });
    QVERIFY(restored.failedWith<FormatError>());
    QCOMPARE(restored.errorMessage(), DataBackupService::kNotOursMessage.toString());
    // The same clock covers the inspection, the save and the restore, so 10 s is the limit for all
    // three together.
    QVERIFY(clock.elapsed() < 10'000);
    QCOMPARE(digest(backup), offered);
    QCOMPARE(savedIds(), (QStringList{u"kept"_s, u"meanwhile"_s}));
    QVERIFY(!m_store->read(u"extra"_s));
}

void TestBackupSafety::noFileIsWrittenOverTheData_data()
{
    // Joined to the data folder's path as it stands, except for the names in angle brackets, for
    // which the test creates a link.
    QTest::addColumn<QString>("target"); // in the data folder, or how to name the data
    QTest::addColumn<bool>("refused");
    QTest::newRow("the database") << u"preferences.sqlite3"_s << true;
    QTest::newRow("its write-ahead log") << u"preferences.sqlite3-wal"_s << true;
    QTest::newRow("its shared memory") << u"preferences.sqlite3-shm"_s << true;
    // SQLite could create this file later, so the name is refused although no file has it.
    // Comparing with existing files would miss it.
    QTest::newRow("its journal, not there now") << u"preferences.sqlite3-journal"_s << true;
    QTest::newRow("the database through another folder name") << u"../data/./preferences.sqlite3"_s << true;
    // The link has another name in another folder, so only the identity of the file gives it away.
    QTest::newRow("a hard link to the database") << u"<hard link>"_s << true;
#ifdef Q_OS_WIN
    QTest::newRow("the database in other letter case") << u"PREFERENCES.SQLITE3"_s << true;
    // Windows drops a trailing dot from a file name, so this spelling reaches the log itself.
    QTest::newRow("its log with a trailing dot") << u"preferences.sqlite3-wal."_s << true;
#else
    QTest::newRow("a symbolic link to the database") << u"<symbolic link>"_s << true;
#endif
    QTest::newRow("an automatic copy") << u"backups/auto-2026-12-16.sqlite3"_s << true;
    QTest::newRow("a new file in the backups folder") << u"backups/mine.pdf"_s << true;
    QTest::newRow("a folder inside the backups folder") << u"backups/sub/mine.pdf"_s << true;
    // The counterpart to the refusals: the data folder as a whole is not closed, only the
    // database's own files and the backups folder.
    QTest::newRow("another file beside the data") << u"preferences.pdf"_s << false;
    // The same file name in another folder is allowed, so a match on the bare name is not enough
    // to refuse.
    QTest::newRow("a file elsewhere") << u"../elsewhere/preferences.sqlite3"_s << false;
}

void TestBackupSafety::noFileIsWrittenOverTheData()
{
    QFETCH(QString, target);
    QFETCH(bool, refused);
    save(u"a"_s);
    draft(1);
    const QString folder = QFileInfo(m_path).absolutePath();
    // An automatic copy, and the folders the rows name.
    QVERIFY(DataBackup::keepDailyCopy(*m_store, QDate(2026, 12, 16)));
    // The folders exist beforehand, so a refusal cannot be mistaken for a write that failed for
    // want of a folder.
    QVERIFY(QDir().mkpath(folder + u"/backups/sub"_s));
    QVERIFY(QDir().mkpath(m_dir->filePath(u"elsewhere"_s)));
    // The path is not tidied: ../data/./preferences.sqlite3 reaches the services in just that
    // spelling.
    QString path = folder + u'/' + target;
    if (target == u"<hard link>") {
        path = m_dir->filePath(u"link.sqlite3"_s);
        QVERIFY(hardLink(m_path, path));
    } else if (target == u"<symbolic link>") {
        path = m_dir->filePath(u"link.sqlite3"_s);
        QVERIFY(QFile::link(m_path, path));
    }
    // The rule is checked by itself first, then through the two services that write files, which
    // must agree with it.
    QCOMPARE(ProtectedFiles::covers(m_path, path), refused);
    const QStringList kept = QDir(folder + u"/backups"_s).entryList(QDir::Files);
    const QByteArray copy = digest(folder + u"/backups/auto-2026-12-16.sqlite3"_s);

    // A backup.
    auto saved = awaitStore<QString>([&](QObject *c, auto done) { DataBackupService::save(path, c, done); });
    if (refused) {
        QVERIFY(saved.failedWith<StateError>());
        QCOMPARE(saved.errorMessage(), DataBackupService::kTargetRefusedMessage.toString());
    } else {
        QVERIFY2(saved, qPrintable(saved.errorMessage()));
        // Removes the backup just written, so that the PDF export finds the same name free.
        QVERIFY(QFile::remove(path));
    }
    // A PDF.
    FakeFileDialogService dialogs;
    // Stands in for the user choosing this path in the save dialog.
    dialogs.answerWith(path);
    FakeFileOpener opener;
    ExportService exports(TestData::assetsDir(), &dialogs, &opener);
    HearingFormData record;
    record.customerName = u"山田"_s;
    auto exported = awaitStore<bool>([&](QObject *c, auto done) {
        exports.exportPdf(LocalDateTime(QDate(2026, 12, 17), 9, 0), record.customerName, record, c, done);
    });
    if (refused) {
        QVERIFY(exported.failedWith<WriteTargetRefused>());
        QCOMPARE(exported.errorMessage(), ExportService::kTargetRefusedMessage.toString());
        // A refused export must not go on to open the file at that path, which would be the data
        // or one of its copies.
        QCOMPARE(opener.opened().size(), 0);
    } else {
        QVERIFY2(exported, qPrintable(exported.errorMessage()));
    }

    // The data and its copies are as they were, and take later saves.
    QCOMPARE(QDir(folder + u"/backups"_s).entryList(QDir::Files), kept);
    QCOMPARE(digest(folder + u"/backups/auto-2026-12-16.sqlite3"_s), copy);
    save(u"b"_s);
    // A new store reads the records from the file again, so the list below shows what is on disk
    // and not what the old store remembered.
    openStore(m_path);
    QCOMPARE(savedIds(), (QStringList{u"a"_s, u"b"_s}));
    QCOMPARE(draftKeys().size(), 1);
}

void TestBackupSafety::killAtTheRenameLeavesTheOldBackup()
{
    save(u"a"_s);
    const QString target = m_dir->filePath(u"backup.sqlite3"_s);
    // The writer opens the database from its own process while this test's store has it open too.
    QCOMPARE(runBackupWriter(m_path, target, false), QProcess::NormalExit);
    const QByteArray first = digest(target);
    save(u"b"_s);

    // Killed with the new copy finished and not yet renamed: the name still
    // holds the whole old backup, and the part waits beside it.
    QCOMPARE(runBackupWriter(m_path, target, true), QProcess::CrashExit);
    QCOMPARE(digest(target), first);
    QCOMPARE(DataBackup::inspect(target).verdict, DataBackup::Verdict::Ours);
    // Only "a": interview "b" was saved after this backup, and it would appear here if the
    // interrupted copy had reached the name.
    QCOMPARE(keysIn(target), QSet<QString>{u"a"_s});
    QCOMPARE(partsOf(target).size(), 1);

    // The next copy takes the name and the leftover goes.
    QCOMPARE(runBackupWriter(m_path, target, false), QProcess::NormalExit);
    QCOMPARE(keysIn(target), (QSet<QString>{u"a"_s, u"b"_s}));
    QCOMPARE(partsOf(target), QStringList());
}

void TestBackupSafety::leftoverPartsMakeRoomOnAFullDisk()
{
    for (int i = 0; i < 20; ++i)
        save(u"s%1"_s.arg(i), 4000);
    // The log counts too, as recent records may be there and not yet in the main file. The disk
    // gets two and a half times this size plus 64 KiB: 400,000 bytes give 976 + 64 = 1040 KiB.
    const qint64 size = QFileInfo(m_path).size() + QFileInfo(m_path + u"-wal"_s).size();
    // Room for the backup and its part, not for a third copy.
    SmallFileSystem disk(int(size * 5 / 2 / 1024) + 64);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString target = disk.filePath(u"backup.sqlite3"_s);
    QCOMPARE(runBackupWriter(m_path, target, false), QProcess::NormalExit);
    save(u"later"_s);
    // The disk now holds the finished backup and the part of the killed writer, which leaves about
    // half a copy of room.
    QCOMPARE(runBackupWriter(m_path, target, true), QProcess::CrashExit);
    QCOMPARE(partsOf(target).size(), 1);

    // The leftover is removed before the copy needs its room.
    auto saved = awaitStore<QString>([&](QObject *c, auto done) { DataBackupService::save(target, c, done); });
    QVERIFY2(saved, qPrintable(saved.errorMessage()));
    // This interview was saved after the first backup, so finding it shows that the new copy took
    // the name.
    QVERIFY(keysIn(target).contains(u"later"_s));
    QCOMPARE(partsOf(target), QStringList());

    // With no room at all the backup fails, the old one stays whole, and no
    // part is left.
    const QByteArray before = digest(target);
    save(u"last"_s);
    QVERIFY(disk.fill());
    saved = awaitStore<QString>([&](QObject *c, auto done) { DataBackupService::save(target, c, done); });
    QVERIFY(saved.failedWith<StateError>());
    QCOMPARE(saved.errorMessage(), DataBackupService::kSaveFailedMessage.toString());
    QCOMPARE(digest(target), before);
    QCOMPARE(partsOf(target), QStringList());
}

void TestBackupSafety::busyFileIsWaitedForNotCalledDamaged()
{
    save(u"a"_s);
    draft(1);
    const QString backup = m_dir->filePath(u"offered.sqlite3"_s);
    DataBackup::write(*m_store, backup);

    {
        Helper holder(QStringLiteral(SQLITE_HOLDER_PATH), {u"lock"_s, backup});
        QCOMPARE(holder.next(), u"locked"_s);
        // Held longer than it is waited for: busy, not damaged.
        const DataBackup::Inspection held = DataBackup::inspect(backup, std::chrono::milliseconds(500));
        QCOMPARE(held.verdict, DataBackup::Verdict::Busy);

        // Let go while the service waits: it reads the file.
        QObject context;
        std::optional<StoreResult<DataBackupService::Offer>> offer;
        DataBackupService::inspect(backup, &context, [&](StoreResult<DataBackupService::Offer> result) {
            offer.emplace(std::move(result));
        });
        QTest::qWait(700);
        // No answer after 700 ms shows that the service is still waiting for the lock and has not
        // yet given the file up.
        QVERIFY(!offer);
        holder.tell();
        QVERIFY(QTest::qWaitFor([&] { return offer.has_value(); }, 15'000));
        QVERIFY2(*offer, qPrintable(offer->errorMessage()));
        QCOMPARE(offer->value().savedCount, std::optional<int>(1));
        QCOMPARE(offer->value().draftCount, std::optional<int>(1));
    }
    auto restored = awaitStore<QString>([&](QObject *c, auto done) { DataBackupService::restore(backup, c, done); });
    QVERIFY2(restored, qPrintable(restored.errorMessage()));
}

void TestBackupSafety::fileChangingWhileReadGivesOneState()
{
    // One interview more than drafts: every state of the file written below
    // keeps that difference.
    for (const QString &id : {u"a"_s, u"b"_s})
        save(id);
    // Two interviews and one draft, a difference of 1. Counts taken from two different states
    // would break it: 5 interviews from a state with 4 drafts, then 5 drafts from the next state,
    // give 0.
    draft(1);
    const QString backup = m_dir->filePath(u"offered.sqlite3"_s);
    DataBackup::write(*m_store, backup);

    Helper churn(QStringLiteral(SQLITE_HOLDER_PATH), {u"churn"_s, backup});
    QCOMPARE(churn.next(), u"churning"_s);
    // Counts the tries that got through. Without it the test would pass if each of the 12 found
    // the file busy and nothing was compared.
    int read = 0;
    for (int i = 0; i < 12; ++i) {
        const DataBackup::Inspection inspection = DataBackup::inspect(backup);
        // Busy is a fair answer while the other program writes; a verdict of damaged or not ours
        // is not.
        QVERIFY2(inspection.verdict == DataBackup::Verdict::Ours || inspection.verdict == DataBackup::Verdict::Busy,
                 qPrintable(u"try %1: verdict %2"_s.arg(i).arg(int(inspection.verdict))));
        if (inspection.verdict == DataBackup::Verdict::Ours) {
            ++read;
            QCOMPARE(inspection.savedCount - inspection.draftCount, 1);
        }
    }
    QVERIFY(read > 0);
    // A restore takes one state, or is refused while the other program
    // holds the file; it never takes a mix.
    for (int i = 0; i < 4; ++i) {
        auto restored = awaitStore<QString>([&](QObject *c, auto done) { DataBackupService::restore(backup, c, done); },
                                            120'000);
        if (!restored) {
            // A busy backup gives a FormatError with the busy message, unlike locked live data,
            // which gives a StateError in the first test.
            QVERIFY2(restored.failedWith<FormatError>(), qPrintable(restored.errorMessage()));
            QCOMPARE(restored.errorMessage(), DataBackupService::kBusyMessage.toString());
        }
        // Holds after a refusal too, since the data started with two interviews and one draft.
        QCOMPARE(savedIds().size() - draftKeys().size(), 1);
    }
}

void TestBackupSafety::damageIsFoundWithTheDailyCopy()
{
    for (int i = 0; i < 40; ++i)
        save(u"s%1"_s.arg(i), 2000);
    const QString backup = m_dir->filePath(u"backup.sqlite3"_s);
    // Made before the damage, so a good copy is there to restore from at the end.
    DataBackup::write(*m_store, backup);
    // Closing the last connection lets SQLite move the log into the main file, so the damage below
    // hits pages that are in use.
    closeStore();
    // A page of the records' table scribbled over while the program was
    // closed; opening the data does not read it.
    const QStringList pages = SqliteFile::query(m_path, "SELECT rootpage FROM sqlite_schema WHERE name = 'saved_hearings'");
    QCOMPARE(pages.size(), 1);
    {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 page = 4096;
        // SQLite numbers pages from 1, so page n starts at (n - 1) * 4096: a root page of 4 is at
        // byte 12,288. This relies on the page size being 4096.
        file.seek((pages.first().toLongLong() - 1) * page);
        // The first 200 bytes take in the page's header, without which SQLite cannot read the
        // table from its root.
        file.write(QByteArray(200, '\xa5'));
    }
    openStore(m_path);
    // The store opens and answers, because this read goes to another table. The missing key gives
    // nothing rather than an error.
    QVERIFY(m_store->read(u"anything"_s) == std::nullopt);

    // The copy fails its check, and so does the data: the store says so
    // from then on, and a restore moves the damaged file aside.
    QVERIFY_THROWS_EXCEPTION(PreferencesStoreError, DataBackup::keepDailyCopy(*m_store, QDate(2026, 12, 17)));
    QVERIFY(DataBackup::dailyCopies(DataBackup::folderFor(*m_store)).isEmpty());
    // The same read as before the copy, now refused: once damage is found it stands for the whole
    // store, not just for the table that was hit.
    QVERIFY_THROWS_EXCEPTION(PreferencesStoreError, m_store->read(u"anything"_s));
    auto restored = awaitStore<QString>([&](QObject *c, auto done) { DataBackupService::restore(backup, c, done); });
    QVERIFY2(restored, qPrintable(restored.errorMessage()));
    // A restore returns the path under which it kept the former data; the prefix says that this
    // data could not be read.
    QVERIFY2(QFileInfo(restored.value()).fileName().startsWith(u"unreadable-before-restore-"_s),
             qPrintable(restored.value()));
    QCOMPARE(savedIds().size(), 40);
}

// Runs the tests under a QCoreApplication, which gives the callbacks an event loop without needing
// a display. The moc file is included because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestBackupSafety)
#include "tst_backup_safety.moc"
