/*
 * Runs the interview, draft and lifestyle stores against SQLite files on disk and checks both what
 * they answer and what the file holds afterwards. init() hands a test an unused path; the test may
 * put a file there first, then install() builds a store on it and registers it as the
 * PreferencesStore instance. Operations answer through callbacks, which awaitStore and
 * awaitCallback turn into results to compare, while SqliteFile looks at the file from outside the
 * store. The test that kills a helper process makes its own directories and stores instead.
 */
#include "models/hearing_form_data.h"
#include "models/saved_hearing.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/lifestyle_draft_store.h"
#include "services/preferences_store_error.h"
#include "services/sqlite_preferences_store.h"
#include "services/store_queues.h"
#include "support/await_callback.h"
#include "support/sqlite_file.h"
#include "support/test_data.h"
#include "utils/errors.h"
#include "utils/json.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

HearingFormData interview(const QString &phone)
{
    HearingFormData record;
    record.customerName = u"山田 太郎"_s;
    record.phone = phone;
    record.lifestyleReflection.started = true;
    record.lifestyleReflection.sessionId = u"session-1"_s;
    return record;
}

// Every store operation on the database, each with what it answered: "ok",
// "false" for a save that stored nothing, or the failure's message.
QList<std::pair<QString, QString>> runEveryOperation()
{
    // Sees only success or failure: a StoreResult<bool> that succeeded with false would come out
    // as "ok", so the two draft saves below look at their value first.
    const auto outcome = [](const StoreResultBase &result) {
        return result ? u"ok"_s : result.errorMessage();
    };
    QList<std::pair<QString, QString>> answers;
    HearingStorage &hearings = HearingStorage::instance();
    DraftHearingStorage &drafts = DraftHearingStorage::instance();
    const SavedHearing saved = SavedHearing::createNew(interview(u"090-1111-2222"_s), u"id-1"_s);
    HearingFormData record = interview(u"090-1111-2222"_s);
    HearingFormData withoutPhone = interview(QString());

    answers.append({u"loadAll"_s, outcome(awaitStore<QList<SavedHearing>>([&](QObject *c, auto done) { hearings.loadAll(c, done); }))});
    answers.append({u"upsert"_s, outcome(awaitStore<void>([&](QObject *c, auto done) { hearings.upsert(saved, c, done); }))});
    answers.append({u"remove"_s, outcome(awaitStore<void>([&](QObject *c, auto done) { hearings.remove(u"id-1"_s, c, done); }))});
    // The && keeps value() from being asked of a failed result. A failure falls through to
    // outcome() and gives its message, a stored draft gives "ok", and a success holding false
    // gives "false".
    const StoreResult<bool> draftSaved = awaitStore<bool>([&](QObject *c, auto done) { drafts.saveDraft(record, u"basic_info"_s, c, done); });
    answers.append({u"saveDraft"_s, draftSaved && !draftSaved.value() ? u"false"_s : outcome(draftSaved)});
    const StoreResult<bool> machineSaved = awaitStore<bool>([&](QObject *c, auto done) { drafts.saveDraft(withoutPhone, u"basic_info"_s, c, done); });
    answers.append({u"saveDraft without a number"_s, machineSaved && !machineSaved.value() ? u"false"_s : outcome(machineSaved)});
    answers.append({u"loadAllDrafts"_s, outcome(awaitStore<QList<DraftHearing>>([&](QObject *c, auto done) { drafts.loadAllDrafts(c, done); }))});
    answers.append({u"searchByPhoneLast4"_s, outcome(awaitStore<QList<DraftHearing>>([&](QObject *c, auto done) { drafts.searchByPhoneLast4(u"2222"_s, c, done); }))});
    answers.append({u"deleteByPhone"_s, outcome(awaitStore<void>([&](QObject *c, auto done) { drafts.deleteByPhone(record.phone, c, done); }))});
    const std::optional<bool> lifestyleSaved = awaitCallback<bool>([&](QObject *c, auto done) { LifestyleDraftStore::save(record, u"lifestyle"_s, c, done); });
    answers.append({u"lifestyle save"_s, lifestyleSaved.value_or(false) ? u"ok"_s : u"false"_s});
    answers.append({u"lifestyle load"_s, outcome(awaitStore<std::optional<LifestyleDraft>>([&](QObject *c, auto done) { LifestyleDraftStore::load(c, done); }))});
    answers.append({u"lifestyle clear"_s, outcome(awaitStore<void>([&](QObject *c, auto done) { LifestyleDraftStore::clear(std::nullopt, c, done); }))});
    answers.append({u"lifestyle clear by session"_s, outcome(awaitStore<void>([&](QObject *c, auto done) { LifestyleDraftStore::clear(u"session-1"_s, c, done); }))});
    return answers;
}

} // namespace

// The three stores on a real database file that is not as they would wish.
class TestStoresOnDisk final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void foreignDatabaseIsReportedAndNeverWritten();
    void storeHeldByAnotherCopyIsAFailedWrite();
    void earlierVersionsDataMovesIntoRows();
    void valuesRoundTripByteForByte_data();
    void valuesRoundTripByteForByte();
    void unreadableRecordIsNeverRewritten();
    void recordTheListCannotShowIsStillKept();
    void killedWhileMovingIntoRows();

private:
    void install(std::chrono::milliseconds busyTimeout);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<SqlitePreferencesStore> m_store;
};

// Qt Test calls this before each test function and each data row, so no database carries over. No
// store is made yet, which leaves a test free to put a file at m_path first.
void TestStoresOnDisk::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(u"preferences.sqlite3"_s);
}

// The order matters: queued work may still use the registered store, so the queues are drained
// first, then the instance is unset, and only then is the store destroyed. This runs after a
// failed test as well.
void TestStoresOnDisk::cleanup()
{
    StoreQueues::waitUntilIdle();
    PreferencesStore::setInstance(nullptr);
    m_store.reset();
}

// The timeout is how long SQLite waits for a lock another connection holds before it gives up. The
// registered pointer does not own the store, so m_store has to live until cleanup() unsets it.
void TestStoresOnDisk::install(std::chrono::milliseconds busyTimeout)
{
    m_store = std::make_unique<SqlitePreferencesStore>(m_path, busyTimeout);
    PreferencesStore::setInstance(m_store.get());
}

// The file opens as ordinary SQLite, so the refusal has to come from the store noticing that the
// tables are not its own. Upsert, remove, saveDraft and deleteByPhone are expected to answer with
// the read error here, not with their usual write message.
void TestStoresOnDisk::foreignDatabaseIsReportedAndNeverWritten()
{
    // Another program's valid database where ours should be.
    QVERIFY(SqliteFile::execute(m_path, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
                                        "INSERT INTO notes (body) VALUES ('買い物リスト');"));
    const QByteArray before = SqliteFile::bytes(m_path);
    install(SqlitePreferencesStore::kDefaultBusyTimeout);

    const QString readError = PreferencesStoreError(QString()).message();
    const QList<std::pair<QString, QString>> answers = runEveryOperation();
    for (const auto &[operation, answer] : answers) {
        // A save of the machine's draft never fails: it stores nothing. A
        // clear that could not remove the draft says so.
        const bool save = operation == u"lifestyle save"_s || operation == u"saveDraft without a number"_s;
        const bool clear = operation.startsWith(u"lifestyle clear"_s);
        const QString expected = save ? u"false"_s
            : clear                   ? LifestyleDraftStore::kClearFailedMessage.toString()
                                      : readError;
        QVERIFY2(answer == expected, qPrintable(operation + u": "_s + answer));
    }
    QVERIFY(SqliteFile::bytes(m_path) == before);
    QCOMPARE(SqliteFile::query(m_path, "SELECT name FROM sqlite_schema"), QStringList{u"notes"_s});
}

void TestStoresOnDisk::storeHeldByAnotherCopyIsAFailedWrite()
{
    install(std::chrono::milliseconds(100));
    HearingFormData record = interview(u"090-1111-2222"_s);
    QVERIFY(awaitStore<void>([&](QObject *c, auto done) {
        HearingStorage::instance().upsert(SavedHearing::createNew(record, u"id-1"_s), c, done);
    }));
    QVERIFY(awaitStore<bool>([&](QObject *c, auto done) {
        DraftHearingStorage::instance().saveDraft(record, u"basic_info"_s, c, done);
    }).value());
    // Everything stored: the values, and the rows of the interview and the draft.
    const auto everything = [this] {
        return SqliteFile::query(m_path, "SELECT key, value FROM preferences ORDER BY key")
            + SqliteFile::query(m_path, "SELECT seq, record_key, record FROM saved_hearings ORDER BY seq")
            + SqliteFile::query(m_path, "SELECT seq, record_key, record FROM phone_drafts ORDER BY seq");
    };
    const QStringList before = everything();
    // One value in preferences, one interview row and one telephone draft row. A different count
    // would mean that the setup had not stored what the comparison at the end relies on.
    QCOMPARE(before.size(), 3);

    // Held until the function returns, so the last comparison also reads under the lock, and
    // cleanup() waits for the queues after the lock is gone.
    const SqliteFile::WriteLockHolder otherCopy(m_path);
    QVERIFY(otherCopy.isHolding());
    // A write lock leaves readers alone, so the loads and the search answer "ok". The blocked
    // writes give the message of their own store, and the two saves of the machine's draft just
    // say false.
    const QHash<QString, QString> expected{
        {u"loadAll"_s, u"ok"_s},
        {u"upsert"_s, HearingStorage::kWriteFailedMessage.toString()},
        {u"remove"_s, HearingStorage::kWriteFailedMessage.toString()},
        {u"saveDraft"_s, DraftHearingStorage::kWriteFailedMessage.toString()},
        {u"saveDraft without a number"_s, u"false"_s},
        {u"loadAllDrafts"_s, u"ok"_s},
        {u"searchByPhoneLast4"_s, u"ok"_s},
        {u"deleteByPhone"_s, DraftHearingStorage::kWriteFailedMessage.toString()},
        {u"lifestyle save"_s, u"false"_s},
        {u"lifestyle load"_s, u"ok"_s},
        {u"lifestyle clear"_s, LifestyleDraftStore::kClearFailedMessage.toString()},
        {u"lifestyle clear by session"_s, LifestyleDraftStore::kClearFailedMessage.toString()},
    };
    const QList<std::pair<QString, QString>> answers = runEveryOperation();
    QCOMPARE(answers.size(), expected.size());
    for (const auto &[operation, answer] : answers)
        QVERIFY2(answer == expected.value(operation), qPrintable(operation + u": "_s + answer));
    QCOMPARE(everything(), before);
}

namespace {

// Keeps the list's order and any duplicates, so comparing with an expected list checks order and
// count as well as the ids.
QStringList idsOf(const QList<SavedHearing> &hearings)
{
    QStringList ids;
    for (const SavedHearing &hearing : hearings)
        ids << hearing.id();
    return ids;
}

QByteArray dumped(const Json &json)
{
    return QByteArray::fromStdString(JsonUtil::dump(json));
}

// The samples of tests/data as the program writes them: the list of saved
// interviews and a draft made from each.
std::pair<QByteArray, QByteArray> sampleValues()
{
    Json saved = Json::array();
    Json drafts = Json::object();
    int index = 0;
    for (const QString &file : {u"saved_hearing_full.json"_s, u"saved_hearing_empty.json"_s,
                                u"saved_hearing_long_text.json"_s, u"saved_hearing_no_site.json"_s}) {
        const HearingFormData record = TestData::sample(file);
        saved.push_back(SavedHearing::createNew(record, u"sample-%1"_s.arg(index)).toJson());
        // The number is padded to four digits: index 2 gives 09012340002. The keys rise with the
        // index, so the order of insertion and the sorted order of the object agree.
        const QString key = u"0901234%1"_s.arg(index, 4, 10, QChar(u'0'));
        drafts[JsonUtil::toStd(key)] = DraftHearing(key, u"land_condition"_s, record.toBasicInfoJson(),
                                                    record.toPlanOverviewJson(),
                                                    LocalDateTime(QDate(2026, 3, 7), 9, index))
                                           .toJson();
        ++index;
    }
    return {dumped(saved), dumped(drafts)};
}

} // namespace

// Both lists are loaded before the tables are examined, so that the move has happened by then. The
// old values, read before install(), are compared afterwards with what read() builds from the
// rows.
void TestStoresOnDisk::earlierVersionsDataMovesIntoRows()
{
    // A file written by the version that kept each list as one value.
    QVERIFY(QFile::copy(QStringLiteral(POLANICA_TEST_DATA_DIR "/preferences_v1.sqlite3"), m_path));
    // QFile::copy carries the permissions over, and the source may be read-only; SQLite has to
    // write to this copy.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    const QStringList values = SqliteFile::query(m_path, "SELECT value FROM preferences ORDER BY key DESC");
    QCOMPARE(values.size(), 2); // the saved list, then the drafts
    install(SqlitePreferencesStore::kDefaultBusyTimeout);

    const auto hearings = awaitStore<QList<SavedHearing>>([](QObject *c, auto done) { HearingStorage::instance().loadAll(c, done); });
    QVERIFY(hearings);
    QCOMPARE(idsOf(hearings.value()), (QStringList{u"7-0"_s, u"7-1"_s, u"7-2"_s}));
    const auto drafts = awaitStore<QList<DraftHearing>>([](QObject *c, auto done) { DraftHearingStorage::instance().loadAllDrafts(c, done); });
    QVERIFY(drafts);
    QCOMPARE(drafts.value().size(), 3);

    // Rows now, the values gone, and the keys still reading as the values did.
    QCOMPARE(SqliteFile::query(m_path, "SELECT count(*) FROM preferences"), QStringList{u"0"_s});
    QCOMPARE(SqliteFile::query(m_path, "SELECT record_key FROM saved_hearings ORDER BY seq"),
             (QStringList{u"7-0"_s, u"7-1"_s, u"7-2"_s}));
    QCOMPARE(SqliteFile::query(m_path, "SELECT name, phone_digits, step FROM phone_drafts ORDER BY seq").first(),
             u"7-0|09070000|basic_info"_s);
    // The preferences table is empty by now, so read() has to put the old text together again from
    // the rows, and it must equal the old value exactly.
    QCOMPARE(QString::fromUtf8(*m_store->read(HearingStorage::kStorageKey.toString())), values.at(0));
    QCOMPARE(QString::fromUtf8(*m_store->read(DraftHearingStorage::kStorageKey.toString())), values.at(1));

    // An edited interview goes to the end.
    SavedHearing edited = hearings.value().first();
    QVERIFY(awaitStore<void>([&](QObject *c, auto done) { HearingStorage::instance().upsert(edited, c, done); }));
    QCOMPARE(SqliteFile::query(m_path, "SELECT record_key FROM saved_hearings ORDER BY seq"),
             (QStringList{u"7-1"_s, u"7-2"_s, u"7-0"_s}));
}

void TestStoresOnDisk::valuesRoundTripByteForByte_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("saved interviews") << HearingStorage::kStorageKey.toString();
    QTest::newRow("telephone drafts") << DraftHearingStorage::kStorageKey.toString();
}

// A list goes in as one value, is split into rows by loading, and is put together again by read().
// One list is written per data row, so the other one stays empty.
void TestStoresOnDisk::valuesRoundTripByteForByte()
{
    QFETCH(QString, key);
    const auto [saved, drafts] = sampleValues();
    const QByteArray value = key == HearingStorage::kStorageKey ? saved : drafts;
    install(SqlitePreferencesStore::kDefaultBusyTimeout);
    // Imported as another tool (or a restore) puts a value back...
    QVERIFY(m_store->write(key, value));
    QVERIFY(awaitStore<QList<SavedHearing>>([](QObject *c, auto done) { HearingStorage::instance().loadAll(c, done); }));
    QVERIFY(awaitStore<QList<DraftHearing>>([](QObject *c, auto done) { DraftHearingStorage::instance().loadAllDrafts(c, done); }));
    QCOMPARE(SqliteFile::query(m_path, "SELECT count(*) FROM preferences"), QStringList{u"0"_s});
    QCOMPARE(SqliteFile::query(m_path, "SELECT count(*) FROM saved_hearings"),
             QStringList{key == HearingStorage::kStorageKey ? u"4"_s : u"0"_s});
    // ...and exported from the rows, byte for byte.
    const std::optional<QByteArray> exported = m_store->read(key);
    QVERIFY(exported);
    QCOMPARE(exported->size(), value.size());
    QVERIFY(*exported == value);
}

// A record that does not parse blocks what would touch it: the whole load, a replacement under its
// id and its removal. Refusing keeps the text on disk, where it might still be recovered, instead
// of writing over it.
void TestStoresOnDisk::unreadableRecordIsNeverRewritten()
{
    install(SqlitePreferencesStore::kDefaultBusyTimeout);
    HearingStorage &hearings = HearingStorage::instance();
    for (const QString &id : {u"a"_s, u"b"_s})
        QVERIFY(awaitStore<void>([&](QObject *c, auto done) { hearings.upsert(SavedHearing::createNew(interview(u"0901"_s), id), c, done); }));
    // The text is no longer JSON but record_key still says a, so the store can find the row
    // without being able to read it. It is changed behind the installed store, which therefore has
    // to read the row again.
    QVERIFY(SqliteFile::execute(m_path, "UPDATE saved_hearings SET record = '{\"id\":\"a\", oops' WHERE record_key = 'a'"));
    // A row deleted and inserted again could keep its text but get a new seq, so both are
    // compared.
    const QStringList before = SqliteFile::query(m_path, "SELECT seq, record FROM saved_hearings WHERE record_key = 'a'");

    const QString unreadable = HearingStorage::kReadFailedMessage.toString();
    const auto loaded = awaitStore<QList<SavedHearing>>([&](QObject *c, auto done) { hearings.loadAll(c, done); });
    QCOMPARE(loaded.errorMessage(), unreadable);
    const auto replaced = awaitStore<void>([&](QObject *c, auto done) { hearings.upsert(SavedHearing::createNew(interview(u"0901"_s), u"a"_s), c, done); });
    QCOMPARE(replaced.errorMessage(), unreadable);
    const auto removed = awaitStore<void>([&](QObject *c, auto done) { hearings.remove(u"a"_s, c, done); });
    QCOMPARE(removed.errorMessage(), unreadable);
    // Others are saved and removed as ever; the unreadable one stays as it is.
    QVERIFY(awaitStore<void>([&](QObject *c, auto done) { hearings.upsert(SavedHearing::createNew(interview(u"0901"_s), u"c"_s), c, done); }));
    QVERIFY(awaitStore<void>([&](QObject *c, auto done) { hearings.remove(u"b"_s, c, done); }));
    QCOMPARE(SqliteFile::query(m_path, "SELECT seq, record FROM saved_hearings WHERE record_key = 'a'"), before);
    QCOMPARE(SqliteFile::query(m_path, "SELECT record_key FROM saved_hearings ORDER BY seq"), (QStringList{u"a"_s, u"c"_s}));
}

void TestStoresOnDisk::recordTheListCannotShowIsStillKept()
{
    // A name of the wrong type: the record reads, only the list cannot show
    // it. Moving into rows and saving go on as they did before rows.
    install(SqlitePreferencesStore::kDefaultBusyTimeout);
    // customerName is the number 5, which is valid JSON but no name. There is no updatedAt, so
    // createdAt is the one time the row can take.
    QVERIFY(m_store->write(HearingStorage::kStorageKey.toString(),
                           R"([{"id":"odd","createdAt":"2026-03-07T09:05:00.000000","basicInfo":{"customerName":5},)"
                           R"("planOverview":{}}])"));
    HearingStorage &hearings = HearingStorage::instance();
    const auto loaded = awaitStore<QList<SavedHearing>>([&](QObject *c, auto done) { hearings.loadAll(c, done); });
    QVERIFY(loaded);
    QCOMPARE(idsOf(loaded.value()), QStringList{u"odd"_s});
    QVERIFY(awaitStore<void>([&](QObject *c, auto done) { hearings.upsert(SavedHearing::createNew(interview(u"0901"_s), u"b"_s), c, done); }));
    // The columns are joined with a bar: the name between the two bars is empty, and the time ends
    // in .000 because its six decimals are zero.
    QCOMPARE(SqliteFile::query(m_path, "SELECT record_key, name, updated_at FROM saved_hearings ORDER BY seq").first(),
             u"odd||2026-03-07T09:05:00.000"_s);
}

// Moving the list must be one step that a kill cannot leave half done. Each delay starts from a
// fresh database holding the list as one value, lets a helper process begin, kills it, and then
// opens the file again in this process.
void TestStoresOnDisk::killedWhileMovingIntoRows()
{
    // A list large enough that moving it takes a while, stored the earlier way.
    constexpr int kCount = 800;
    Json list = Json::array();
    for (int i = 0; i < kCount; ++i) {
        HearingFormData record = interview(u"090-1234-%1"_s.arg(i, 4, 10, QChar(u'0')));
        // Eight characters repeated 20 times are 160, or 480 bytes in UTF-8. Over 800 interviews
        // the memos alone come to 384,000 bytes.
        record.otherMemo = QString(u"打ち合わせメモ。"_s).repeated(20);
        list.push_back(SavedHearing::createNew(record, u"id-%1"_s.arg(i)).toJson());
    }
    const QByteArray value = dumped(list);
    QStringList expected;
    for (int i = 0; i < kCount; ++i)
        expected << u"id-%1"_s.arg(i);

    // The program killed at moments from before the move to after it: each
    // time the next start has every interview, once, in order.
    bool killedMidway = false;
    for (const int delayMs : {0, 10, 30, 90, 270}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"preferences.sqlite3"_s);
        {
            SqlitePreferencesStore writer(path);
            QVERIFY(writer.write(HearingStorage::kStorageKey.toString(), value));
        }
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(STORE_CLIENT_PATH), {path});
        QVERIFY(program.waitForStarted());
        program.write("list\n");
        // QProcess may hold back what was written, so it is flushed; the delay then counts from
        // the moment the command was handed over.
        QVERIFY(program.waitForBytesWritten());
        QThread::msleep(delayMs);
        // Ends the process without letting it tidy up, so an open transaction is left for SQLite
        // to undo when the file is next opened.
        program.kill();
        QVERIFY(program.waitForFinished());

        // One string with both counts: 800|0 after a finished move, 0|1 before it. An empty answer
        // is let through, since the load below must find every interview anyway.
        const QStringList counts = SqliteFile::query(path, "SELECT (SELECT count(*) FROM saved_hearings), "
                                                           "(SELECT count(*) FROM preferences)");
        // All rows and no value, or the value alone: never half of it.
        QVERIFY2(counts == QStringList{u"%1|0"_s.arg(kCount)} || counts == QStringList{u"0|1"_s}
                     || counts.isEmpty(),
                 qPrintable(counts.join(u' ')));
        killedMidway = killedMidway || counts == QStringList{u"0|1"_s};

        // Plays the next start of the program. The result is checked only after the instance is
        // unset: a failed QVERIFY returns at once, which would destroy this local store while it
        // was still registered.
        SqlitePreferencesStore store(path);
        PreferencesStore::setInstance(&store);
        const auto hearings = awaitStore<QList<SavedHearing>>([](QObject *c, auto done) { HearingStorage::instance().loadAll(c, done); });
        StoreQueues::waitUntilIdle();
        PreferencesStore::setInstance(nullptr);
        QVERIFY(hearings);
        QCOMPARE(idsOf(hearings.value()), expected);
        QVERIFY(*store.read(HearingStorage::kStorageKey.toString()) == value);
    }
    // Whether a kill landed inside the move depends on the machine's speed;
    // the check above holds either way.
    qInfo("a kill landed before the move finished: %s", killedMidway ? "yes" : "no");
}

QTEST_GUILESS_MAIN(TestStoresOnDisk)
#include "tst_stores_on_disk.moc"
