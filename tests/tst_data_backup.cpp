/*
 * Drives backup, inspection, restore and daily copying on real SQLite files in a temporary folder
 * that each test gets afresh. The store made in init is registered as the shared instance, so what
 * the storage classes save lands in the same database that is handed directly to DataBackup as
 * m_store. DataBackup is called synchronously and judged by verdicts and results, while
 * DataBackupService and the storages answer through callbacks that awaitStore turns into values or
 * typed errors. Outcomes are then checked from outside, by querying or hashing the files
 * themselves. A test that swaps the store must unregister the old one first.
 */
#include "models/saved_hearing.h"
#include "services/data_backup.h"
#include "services/data_backup_service.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/preferences_store_error.h"
#include "services/sqlite_preferences_store.h"
#include "services/store_queues.h"
#include "support/await_callback.h"
#include "support/fake_clock.h"
#include "support/sqlite_file.h"
#include "utils/errors.h"
#include "utils/json.h"
#include "utils/local_date_time.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Hashes the file's raw bytes, so even a change that leaves all rows equal shows up.
QByteArray digest(const QString &path)
{
    return QCryptographicHash::hash(SqliteFile::bytes(path), QCryptographicHash::Sha256);
}

// The ids of the saved interviews in a backup.
QSet<QString> savedIds(const QString &backup)
{
    const QStringList ids = SqliteFile::query(backup, "SELECT record_key FROM saved_hearings");
    return QSet<QString>(ids.cbegin(), ids.cend());
}

// All records share one fixed time, and the id also goes into the customer's name, so a long id
// makes a large record.
SavedHearing hearing(const QString &id)
{
    HearingFormData record;
    record.customerName = u"山田 太郎 "_s + id;
    return SavedHearing::createNew(record, id, LocalDateTime(QDate(2026, 12, 1), 10, 0));
}

} // namespace

// Backups of all data: made while another copy of the program saves, checked,
// restored in one step after the current data was kept, and refused when
// they are not ours; the automatic daily copies.
class TestDataBackup final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void backupWhileAnotherCopySavesHoldsEverySave();
    void restoreReplacesEverythingAndKeepsTheData();
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void theDataItselfIsNoTarget();
    void restoreOverUnreadableDataMovesItAside();
    void dailyCopiesKeepTheLastSeven();

private:
    void save(const QString &id);
    QList<SavedHearing> loadAll();

    // Declared before m_store, so that on destruction the store goes first and its folder after
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // Sole owner of the store. PreferencesStore is given only the raw pointer, which must be
    // cleared before this is reset or replaced.
    std::unique_ptr<SqlitePreferencesStore> m_store;
};

void TestDataBackup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Nothing here creates the "data" subfolder; that is left to the store.
    m_path = m_dir->filePath(u"data/preferences.sqlite3"_s);
    m_store = std::make_unique<SqlitePreferencesStore>(m_path);
    PreferencesStore::setInstance(m_store.get());
}

void TestDataBackup::cleanup()
{
    // The order matters: pending work may still use the store, so it ends first, then the pointer
    // is withdrawn, then the store closes its files, and only then is the folder deleted.
    StoreQueues::waitUntilIdle();
    PreferencesStore::setInstance(nullptr);
    m_store.reset();
    m_dir.reset();
}

void TestDataBackup::save(const QString &id)
{
    // A failing QVERIFY returns from this helper only: the test is marked as failed, but the
    // calling function runs on.
    QVERIFY(awaitStore<void>([&](QObject *c, auto done) { HearingStorage::instance().upsert(hearing(id), c, done); }));
}

QList<SavedHearing> TestDataBackup::loadAll()
{
    auto loaded = awaitStore<QList<SavedHearing>>(
        [](QObject *c, auto done) { HearingStorage::instance().loadAll(c, done); });
    // A failed load looks like an empty list here. Callers therefore compare with a result that is
    // not empty; a test that expects the failure itself awaits the load directly.
    return loaded ? loaded.takeValue() : QList<SavedHearing>{};
}

void TestDataBackup::backupWhileAnotherCopySavesHoldsEverySave()
{
    save(u"before"_s);
    QProcess other;
    // Error output goes straight to the test's own, so the lines read below are purely the other
    // process's standard output.
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(QStringLiteral(STORE_SAVER_PATH), {m_path, u"33"_s, u"40"_s});
    QVERIFY2(other.waitForStarted(), qPrintable(other.errorString()));
    // A handshake: the other process reports "ready" and gets "go" only then, so its start-up time
    // is not mistaken for saving time.
    while (!other.canReadLine())
        QVERIFY(other.waitForReadyRead(30'000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));
    other.write("go\n");
    QVERIFY(other.waitForBytesWritten(30'000));

    // Each backup holds at least every save the other copy had reported
    // before it began.
    QSet<QString> reported{u"before"_s};
    int backups = 0;
    QString last;
    // Takes complete lines only; a half-received one stays buffered for the next call. "hearing "
    // is 8 characters long, so "hearing x-1" adds "x-1".
    const auto collect = [&] {
        while (other.canReadLine()) {
            const QString line = QString::fromUtf8(other.readLine()).trimmed();
            QVERIFY2(!line.startsWith(u"error"_s), qPrintable(line));
            if (line.startsWith(u"hearing "_s))
                reported.insert(line.mid(8));
        }
    };
    do {
        // No event loop runs here, so this wait is also what lets QProcess take in output and
        // notice the exit that ends the loop. A timeout just means no news.
        other.waitForReadyRead(20);
        collect();
        // Taken before the copy starts. A save that lands during the copy may or may not be in it,
        // so the check below asks for at least these ids, not for equality.
        const QSet<QString> before = reported;
        last = m_dir->filePath(u"backup-%1.sqlite3"_s.arg(++backups));
        DataBackup::write(*m_store, last);
        QCOMPARE(DataBackup::inspect(last).verdict, DataBackup::Verdict::Ours);
        const QSet<QString> inCopy = savedIds(last);
        QVERIFY2(inCopy.contains(before), qPrintable(u"backup %1 misses saves"_s.arg(backups)));
        QVERIFY(QDir(m_dir->path()).entryList({u"*.part"_s}).isEmpty());
    } while (other.state() == QProcess::Running);
    QCOMPARE(other.exitStatus(), QProcess::NormalExit);
    QCOMPARE(other.exitCode(), 0);
    // One last read for any line that came after the last collect.
    other.waitForReadyRead(0);
    collect();
    // "before" plus 40 different ids reported by the other process.
    QCOMPARE(reported.size(), 41);
    // A second round happens only if the other process was still seen running after the first
    // backup, so a single backup would prove nothing about saving at the same time.
    QVERIFY(backups > 1);

    // The last backup, restored into the data of a fresh machine, holds everything.
    last = m_dir->filePath(u"final.sqlite3"_s);
    // Written after the other process has ended, so this copy must match the reported ids exactly.
    DataBackup::write(*m_store, last);
    PreferencesStore::setInstance(nullptr);
    m_store = std::make_unique<SqlitePreferencesStore>(m_dir->filePath(u"fresh/preferences.sqlite3"_s));
    PreferencesStore::setInstance(m_store.get());
    QCOMPARE(DataBackup::restore(*m_store, last, LocalDateTime(QDate(2026, 12, 17), 9, 0)).result,
             DataBackup::Restore::Result::Restored);
    QSet<QString> restored;
    for (const SavedHearing &saved : loadAll())
        restored.insert(saved.id());
    QCOMPARE(restored, reported);
}

void TestDataBackup::restoreReplacesEverythingAndKeepsTheData()
{
    save(u"old-1"_s);
    save(u"old-2"_s);
    const QString backup = m_dir->filePath(u"backup.sqlite3"_s);
    auto saved = awaitStore<QString>([&](QObject *c, auto done) { DataBackupService::save(backup, c, done); });
    QVERIFY(saved);
    QCOMPARE(saved.value(), backup);
    // Taken before inspect and restore, both of which may only read the offered file.
    const QByteArray backupBytes = digest(backup);

    // Later work, which the restore replaces.
    save(u"new-1"_s);
    QVERIFY(awaitStore<bool>([&](QObject *c, auto done) {
        HearingFormData record;
        record.phone = u"090-1234-5678"_s;
        DraftHearingStorage::instance().saveDraft(record, u"basic_info"_s, c, done);
    }));

    auto offer = awaitStore<DataBackupService::Offer>(
        [&](QObject *c, auto done) { DataBackupService::inspect(backup, c, done); });
    QVERIFY(offer);
    // The counts come from the offered file: the live data has three hearings and one draft by
    // now.
    QCOMPARE(offer.value().savedCount, std::optional<int>(2));
    QCOMPARE(offer.value().draftCount, std::optional<int>(0));

    // The service's restore takes no time argument, so the clock is pinned to make the kept copy's
    // name predictable: 21:05:09 on 17 December 2026 becomes "20261217-210509".
    const FakeClock clock(LocalDateTime(QDate(2026, 12, 17), 21, 5, 9));
    auto restored = awaitStore<QString>([&](QObject *c, auto done) { DataBackupService::restore(backup, c, done); });
    QVERIFY2(restored, qPrintable(restored.errorMessage()));
    const QString kept = restored.value();
    QCOMPARE(kept, DataBackup::folderFor(*m_store) + u"/before-restore-20261217-210509.sqlite3"_s);

    QStringList ids;
    for (const SavedHearing &hearing : loadAll())
        ids << hearing.id();
    QCOMPARE(ids, (QStringList{u"old-1"_s, u"old-2"_s}));
    auto drafts = awaitStore<QList<DraftHearing>>(
        [](QObject *c, auto done) { DraftHearingStorage::instance().loadAllDrafts(c, done); });
    // Checked apart from the emptiness below, so that a failed load cannot pass for "no drafts".
    QVERIFY(drafts);
    QVERIFY(drafts.value().isEmpty());
    // The data before the restore is in the kept copy, the offered file untouched.
    const DataBackup::Inspection before = DataBackup::inspect(kept);
    QCOMPARE(before.verdict, DataBackup::Verdict::Ours);
    QCOMPARE(savedIds(kept), (QSet<QString>{u"old-1"_s, u"old-2"_s, u"new-1"_s}));
    QCOMPARE(before.draftCount, 1);
    QCOMPARE(digest(backup), backupBytes);
}

void TestDataBackup::refusedFilesChangeNothing_data()
{
    // The kind selects how the file is built; one without a branch of its own, "damaged", ends in
    // the last else. The message is expected from both inspect and restore.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("text file") << u"text"_s << DataBackupService::kNotOursMessage.toString();
    QTest::newRow("empty file") << u"empty"_s << DataBackupService::kNotOursMessage.toString();
    QTest::newRow("another program's database") << u"foreign"_s << DataBackupService::kNotOursMessage.toString();
    QTest::newRow("damaged backup") << u"damaged"_s << DataBackupService::kDamagedMessage.toString();
    QTest::newRow("cut short") << u"truncated"_s << DataBackupService::kDamagedMessage.toString();
    QTest::newRow("newer version") << u"newer"_s << DataBackupService::kNewerMessage.toString();
    QTest::newRow("missing") << u"missing"_s << DataBackupService::kUnreadableMessage.toString();
}

void TestDataBackup::refusedFilesChangeNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    save(u"kept"_s);
    const QString file = m_dir->filePath(u"offered.sqlite3"_s);
    if (kind == u"text") {
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // 25 bytes of UTF-8 repeated 200 times give 5000 bytes, more than SQLite's 100-byte
        // header, so the file is refused for its content and not for being short.
        text.write(QByteArray("これはメモです。\n").repeated(200));
    } else if (kind == u"empty") {
        QFile empty(file);
        QVERIFY(empty.open(QIODevice::WriteOnly));
    } else if (kind == u"foreign") {
        QVERIFY(SqliteFile::execute(file, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
                                          "INSERT INTO notes (body) VALUES ('買い物リスト');"));
    } else if (kind != u"missing") {
        // A real backup with many pages, then spoilt.
        for (int i = 0; i < 60; ++i)
            save(u"filler-%1-"_s.arg(i) + QString(400, u'字'));
        // Each filler id holds 400 characters of three UTF-8 bytes, so the 60 ids alone come to
        // some 72,000 bytes there, enough pages for the damage below to hit.
        DataBackup::write(*m_store, file);
        QFile spoilt(file);
        QVERIFY(spoilt.open(QIODevice::ReadWrite));
        if (kind == u"newer") {
            // Closed before SQLite opens the same file. Only the version number changes, so the
            // refusal has to come from that and not from damage.
            spoilt.close();
            QVERIFY(SqliteFile::execute(file, "PRAGMA user_version = 99;"));
        } else if (kind == u"truncated") {
            // The header at the start survives the cut, so the file still looks like a database
            // and must be reported as damaged, not as foreign.
            QVERIFY(spoilt.resize(spoilt.size() / 2));
        } else {
            // The pages of the table's tree, scribbled over.
            const qint64 page = 4096;
            // Starts at byte 8192 and goes on to 20480, 32768 and so on. The first two pages stay
            // intact, and in every third page from there the first 512 bytes are overwritten in
            // place, without changing the file's length.
            for (qint64 at = 2 * page; at < spoilt.size(); at += 3 * page) {
                spoilt.seek(at);
                spoilt.write(QByteArray(512, '\xa5'));
            }
        }
    }
    QVERIFY(kind == u"missing" || QFileInfo::exists(file));
    const QByteArray offered = kind == u"missing" ? QByteArray() : digest(file);
    // Rows are compared, not file bytes, because SQLite may rewrite the file of an open store
    // without changing its data. The fixed order keeps the two lists comparable.
    const QStringList before = SqliteFile::query(m_path, "SELECT key, value FROM preferences ORDER BY key");

    auto inspected = awaitStore<DataBackupService::Offer>(
        [&](QObject *c, auto done) { DataBackupService::inspect(file, c, done); });
    QVERIFY(inspected.failedWith<FormatError>());
    QCOMPARE(inspected.errorMessage(), message);
    // Called although inspect has already refused: restore must check the file by itself and give
    // the same reason.
    auto restored = awaitStore<QString>([&](QObject *c, auto done) { DataBackupService::restore(file, c, done); });
    QVERIFY(restored.failedWith<FormatError>());
    QCOMPARE(restored.errorMessage(), message);

    QCOMPARE(SqliteFile::query(m_path, "SELECT key, value FROM preferences ORDER BY key"), before);
    if (kind != u"missing")
        QCOMPARE(digest(file), offered);
    // A restore keeps the current data in this folder before replacing it, so its absence shows
    // that the refusal came before that step.
    QVERIFY(!QFileInfo::exists(DataBackup::folderFor(*m_store)));
}

void TestDataBackup::theDataItselfIsNoTarget()
{
    save(u"kept"_s);
    const QByteArray before = SqliteFile::query(m_path, "SELECT value FROM preferences").join(u'\n').toUtf8();
    // SQLite keeps the write-ahead log and shared memory of an open database beside it under these
    // suffixes, so a backup written over any of the three would hit live data.
    for (const QString &target : QStringList{m_path, m_path + u"-wal"_s, m_path + u"-shm"_s}) {
        auto saved = awaitStore<QString>([&](QObject *c, auto done) { DataBackupService::save(target, c, done); });
        QVERIFY(saved.failedWith<StateError>());
        QCOMPARE(saved.errorMessage(), DataBackupService::kTargetRefusedMessage.toString());
    }
    QCOMPARE(SqliteFile::query(m_path, "SELECT value FROM preferences").join(u'\n').toUtf8(), before);
    QCOMPARE(loadAll().size(), 1);
}

void TestDataBackup::restoreOverUnreadableDataMovesItAside()
{
    save(u"in-backup"_s);
    const QString backup = m_dir->filePath(u"backup.sqlite3"_s);
    DataBackup::write(*m_store, backup);

    // The data becomes something else: the stores cannot open it.
    PreferencesStore::setInstance(nullptr);
    // Closed before its files are removed, so that no connection still holds them. The side files
    // go too, since a leftover log would belong to the old database.
    m_store.reset();
    for (const QString &suffix : {QString(), u"-wal"_s, u"-shm"_s})
        QFile::remove(m_path + suffix);
    QFile damaged(m_path);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    const QByteArray garbage = QByteArray("not a database\n").repeated(500);
    damaged.write(garbage);
    damaged.close();
    // Creating the store on garbage succeeds; the error appears only at the first load, which the
    // next check confirms before restoring.
    m_store = std::make_unique<SqlitePreferencesStore>(m_path);
    PreferencesStore::setInstance(m_store.get());
    QVERIFY(awaitStore<QList<SavedHearing>>(
                [](QObject *c, auto done) { HearingStorage::instance().loadAll(c, done); })
                .failedWith<PreferencesStoreError>());

    auto restored = awaitStore<QString>([&](QObject *c, auto done) { DataBackupService::restore(backup, c, done); });
    QVERIFY2(restored, qPrintable(restored.errorMessage()));
    QVERIFY2(QFileInfo(restored.value()).fileName().startsWith(u"unreadable-before-restore-"_s),
             qPrintable(restored.value()));
    // Data that cannot be read as a database is kept byte for byte, under a different prefix from
    // that of a normal copy.
    QCOMPARE(SqliteFile::bytes(restored.value()), garbage);
    QCOMPARE(loadAll().size(), 1);
}

void TestDataBackup::dailyCopiesKeepTheLastSeven()
{
    // No data yet: nothing to copy, and no database made for it.
    PreferencesStore::setInstance(nullptr);
    m_store = std::make_unique<SqlitePreferencesStore>(m_dir->filePath(u"none/preferences.sqlite3"_s));
    QCOMPARE(DataBackup::keepDailyCopy(*m_store, QDate(2026, 12, 1)), std::nullopt);
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"none"_s)));

    m_store = std::make_unique<SqlitePreferencesStore>(m_path);
    PreferencesStore::setInstance(m_store.get());
    save(u"a"_s);
    const QString folder = DataBackup::folderFor(*m_store);
    // Another file in the folder is none of the copies' business.
    QVERIFY(QDir().mkpath(folder));
    QFile other(folder + u"/before-restore-20261130-120000.sqlite3"_s);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();

    // Nine days with seven copies kept: those of the 1st and 2nd are gone at the end, and the 3rd
    // to the 9th are listed newest first.
    for (int day = 1; day <= 9; ++day) {
        const QDate date(2026, 12, day);
        const std::optional<QString> made = DataBackup::keepDailyCopy(*m_store, date);
        QCOMPARE(made, std::optional<QString>(folder + u"/auto-"_s + date.toString(u"yyyy-MM-dd"_s) + u".sqlite3"_s));
        // The second start of the day adds nothing.
        QCOMPARE(DataBackup::keepDailyCopy(*m_store, date), std::nullopt);
    }
    QStringList names;
    for (const QString &path : DataBackup::dailyCopies(folder))
        names << QFileInfo(path).fileName();
    QCOMPARE(names, (QStringList{u"auto-2026-12-09.sqlite3"_s, u"auto-2026-12-08.sqlite3"_s,
                                 u"auto-2026-12-07.sqlite3"_s, u"auto-2026-12-06.sqlite3"_s,
                                 u"auto-2026-12-05.sqlite3"_s, u"auto-2026-12-04.sqlite3"_s,
                                 u"auto-2026-12-03.sqlite3"_s}));
    QVERIFY(other.exists());
    // The names alone would not show that a copy holds data, so the newest one is opened.
    QCOMPARE(savedIds(folder + u"/auto-2026-12-09.sqlite3"_s), QSet<QString>{u"a"_s});
}

// Supplies an application object without needing a display.
QTEST_GUILESS_MAIN(TestDataBackup)
#include "tst_data_backup.moc"
