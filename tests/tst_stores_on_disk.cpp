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
#include "utils/errors.h"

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

private:
    void install(std::chrono::milliseconds busyTimeout);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<SqlitePreferencesStore> m_store;
};

void TestStoresOnDisk::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(u"preferences.sqlite3"_s);
}

void TestStoresOnDisk::cleanup()
{
    StoreQueues::waitUntilIdle();
    PreferencesStore::setInstance(nullptr);
    m_store.reset();
}

void TestStoresOnDisk::install(std::chrono::milliseconds busyTimeout)
{
    m_store = std::make_unique<SqlitePreferencesStore>(m_path, busyTimeout);
    PreferencesStore::setInstance(m_store.get());
}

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
    QCOMPARE(before.size(), 3);

    const SqliteFile::WriteLockHolder otherCopy(m_path);
    QVERIFY(otherCopy.isHolding());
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

QTEST_GUILESS_MAIN(TestStoresOnDisk)
#include "tst_stores_on_disk.moc"
