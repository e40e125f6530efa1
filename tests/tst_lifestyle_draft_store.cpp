/*
 * Checks how interview drafts are written, read back and removed through LifestyleDraftStore,
 * against an in-memory store installed as the global PreferencesStore for the length of one test.
 * That store can hold or refuse writes and fail reads, which lets a test act while a save is
 * pending or see how an error is reported. The helpers save, loadDraft and clear turn the callback
 * interface into a return value by waiting for the answer; the tests about ordering and lifetime
 * call LifestyleDraftStore directly, since they need to go on before the answer comes. Stored
 * bytes under kKey are compared as well as loaded values.
 */
#include "services/lifestyle_draft_scope.h"
#include "services/lifestyle_draft_store.h"
#include "support/await_callback.h"
#include "support/fake_clock.h"
#include "support/in_memory_preferences_store.h"
#include "utils/errors.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Spelled out instead of taken from keyFor, so that a change of the key format fails in
// keyOfTheCommonProfile; with another key, drafts already stored would no longer be found.
const QString kKey = u"lifestyle_draft_v1:common:local"_s;

// Leaves the session id unset, so that the first save has to supply it.
HearingFormData startedRecord()
{
    HearingFormData record;
    record.customerName = u"山田 太郎"_s;
    record.lifestyleReflection.started = true;
    record.lifestyleReflection.opening = u"週末に庭でバーベキュー"_s;
    return record;
}

// Takes the record by mutable reference because saving writes a session id into its reflection. If
// no answer arrives, that counts as a failed save.
bool save(HearingFormData &record, const QString &stage)
{
    const auto written = awaitCallback<bool>(
        [&](QObject *context, auto done) { LifestyleDraftStore::save(record, stage, context, done); });
    return written.value_or(false);
}

StoreResult<std::optional<LifestyleDraft>> loadDraft()
{
    return awaitStore<std::optional<LifestyleDraft>>(
        [](QObject *context, auto done) { LifestyleDraftStore::load(context, done); });
}

StoreResult<void> clear(const std::optional<QString> &sessionId)
{
    return awaitStore<void>(
        [&](QObject *context, auto done) { LifestyleDraftStore::clear(sessionId, context, done); });
}

// The text in members goes in verbatim just before the closing brace, so it must be empty or begin
// with a comma. A second savedAt passed this way repeats a key that is already there; the savedAt
// rows of load_data expect a failure, which needs the later one to count.
QByteArray storedDraft(const QByteArray &members)
{
    return R"({"profileId":"common","savedAt":1714523400000,"basicInfo":{"customerName":"鈴木"},)"
           R"("planOverview":{"lifestyleReflection":{"sessionId":"s-1","started":true}})"
        + members + "}";
}

} // namespace

class TestLifestyleDraftStore final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void keyOfTheCommonProfile();
    void storedTextIsTheRecordAsSaved();
    void writesLandInOrderAndLoadSeesThem();
    void refusedSaveReportsFalseAndQueueGoesOn();
    void load_data();
    void load();
    void clearChecksTheSession_data();
    void clearChecksTheSession();
    void refusedClearIsReported();
    void destroyedContextIsNotCalledBack();

private:
    // Owned here, while PreferencesStore is given only the raw pointer. It therefore has to be
    // uninstalled before it is destroyed.
    std::unique_ptr<InMemoryPreferencesStore> m_store;
};

void TestLifestyleDraftStore::init()
{
    m_store = std::make_unique<InMemoryPreferencesStore>();
    PreferencesStore::setInstance(m_store.get());
}

void TestLifestyleDraftStore::cleanup()
{
    // A failed check returns from the test at once, possibly between holdWrites and releaseWrites.
    // Without this release the wait on the next line would be stuck behind the held writer.
    m_store->releaseWrites();
    LifestyleDraftStore::waitForPendingWrites();
    PreferencesStore::setInstance(nullptr);
    m_store.reset();
}

void TestLifestyleDraftStore::keyOfTheCommonProfile()
{
    QCOMPARE(lifestyleDraftScope(u"common"_s), u"common:local"_s);
    QCOMPARE(LifestyleDraftStore::keyFor(u"common"_s), kKey);
}

void TestLifestyleDraftStore::storedTextIsTheRecordAsSaved()
{
    // The last three digits are not zero, so the comparison below also shows that savedAt keeps
    // its milliseconds.
    const FakeClock clock(std::chrono::system_clock::time_point(std::chrono::milliseconds(1714523400123)));
    HearingFormData record = startedRecord();
    record.editingSavedId = u"saved-1"_s;
    record.editingSavedCreatedAtIso = u"2024-04-01T10:00:00.000"_s;
    QVERIFY(save(record, u"lifestyle"_s));

    const QString sessionId = record.lifestyleReflection.sessionId;
    QCOMPARE(sessionId.size(), 36); // a UUID text was given to the reflection
    // Compares the whole text, which fixes the order of the members and the compact layout too.
    // The expected JSON is built after the save, when the record already has its session id.
    // Passing both parts to one arg() call replaces both places in a single pass, so a percent
    // sign in the first part cannot be taken for a place marker.
    QCOMPARE(m_store->text(kKey),
             uR"({"profileId":"common","stage":"lifestyle","savedAt":1714523400123,"editingSavedId":"saved-1",)"
             uR"("editingSavedCreatedAtIso":"2024-04-01T10:00:00.000","basicInfo":%1,"planOverview":%2})"_s
                 .arg(JsonUtil::dumpText(record.toBasicInfoJson()), JsonUtil::dumpText(record.toPlanOverviewJson())));
    QVERIFY(m_store->text(kKey).contains(sessionId));

    QVERIFY(save(record, u"basic_info"_s));
    // A later save must keep the id, because clear compares it to decide whether the stored draft
    // belongs to the session.
    QCOMPARE(record.lifestyleReflection.sessionId, sessionId);

    const auto loaded = loadDraft();
    QVERIFY(loaded);
    QVERIFY(loaded.value());
    QCOMPARE(loaded.value()->stage(), u"basic_info"_s);
    QCOMPARE(loaded.value()->record(), record);
}

void TestLifestyleDraftStore::writesLandInOrderAndLoadSeesThem()
{
    HearingFormData record = startedRecord();
    m_store->holdWrites();
    // Saves return at once although the writer is stuck.
    int finished = 0;
    QObject context;
    for (const QString &stage : {u"lifestyle"_s, u"basic_info"_s, u"plan_overview"_s}) {
        // A failure adds 100 so that it cannot pass for a success: three good saves give 3, two
        // good and one failed give 102.
        LifestyleDraftStore::save(record, stage, &context, [&finished](bool ok) { finished += ok ? 1 : 100; });
        record.customerName += u"+"_s; // later edits do not reach a queued save
    }
    std::optional<StoreResult<std::optional<LifestyleDraft>>> loaded;
    LifestyleDraftStore::load(&context, [&loaded](auto result) { loaded.emplace(std::move(result)); });
    // Runs the event loop for a while, so that an answer given too early would have the chance to
    // show up.
    QTest::qWait(20);
    QCOMPARE(finished, 0);
    QVERIFY(!loaded);

    m_store->releaseWrites();
    QTRY_VERIFY(loaded);
    // The load was queued last, so by the time it has answered, the three saves must have answered
    // too.
    QCOMPARE(finished, 3);
    QVERIFY(loaded->isOk());
    QCOMPARE(loaded->value()->stage(), u"plan_overview"_s);
    // Two plus signs, not three: the third save was queued after two edits, and the third edit
    // came after it.
    QCOMPARE(loaded->value()->record().customerName, u"山田 太郎++"_s);

    const QList<QByteArray> writes = m_store->writesOf(kKey);
    QCOMPARE(writes.size(), 3);
    QVERIFY(writes.at(0).contains("\"stage\":\"lifestyle\"") && writes.at(0).contains("\"山田 太郎\""));
    QVERIFY(writes.at(1).contains("\"stage\":\"basic_info\"") && writes.at(1).contains("\"山田 太郎+\""));
    QVERIFY(writes.at(2).contains("\"stage\":\"plan_overview\""));
}

void TestLifestyleDraftStore::refusedSaveReportsFalseAndQueueGoesOn()
{
    HearingFormData record = startedRecord();
    m_store->setRefuseWrites(true);
    QVERIFY(!save(record, u"lifestyle"_s));
    m_store->setRefuseWrites(false);
    QVERIFY(save(record, u"basic_info"_s));
    QVERIFY(m_store->text(kKey).contains(u"basic_info"_s));
}

void TestLifestyleDraftStore::load_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("stage");
    QTest::newRow("nothing stored") << QByteArray() << false << false << QString();
    QTest::newRow("without stage") << storedDraft("") << false << true << u"lifestyle"_s;
    QTest::newRow("with stage") << storedDraft(R"(,"stage":"land_condition")") << false << true << u"land_condition"_s;
    // A draft of another profile counts as no draft. Its savedAt is a text, which is an error in a
    // draft of the common profile, yet here the load succeeds with nothing found.
    QTest::newRow("another profile")
        << QByteArray(R"({"profileId":"shop","savedAt":"x","basicInfo":{},"planOverview":{}})") << false << false
        << QString();
    QTest::newRow("savedAt text") << storedDraft(R"(,"savedAt":"1714523400000")") << true << false << QString();
    QTest::newRow("savedAt fraction") << storedDraft(R"(,"savedAt":1.5)") << true << false << QString();
    QTest::newRow("savedAt out of range") << storedDraft(R"(,"savedAt":9000000000000000)") << true << false << QString();
    QTest::newRow("not json") << QByteArray("{\"profileId\":") << true << false << QString();
    QTest::newRow("array") << QByteArray("[]") << true << false << QString();
    QTest::newRow("section not an object")
        << QByteArray(R"({"profileId":"common","savedAt":0,"basicInfo":"","planOverview":{}})") << true << false
        << QString();
}

void TestLifestyleDraftStore::load()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, fails);
    QFETCH(bool, found);
    QFETCH(QString, stage);
    // A null array means that the key is not written at all, which differs from storing an empty
    // value.
    if (!stored.isNull())
        m_store->setValue(kKey, stored);
    const auto loaded = loadDraft();
    QCOMPARE(loaded.isOk(), !fails);
    if (fails) {
        QVERIFY(loaded.failedWith<FormatError>());
        return;
    }
    QCOMPARE(loaded.value().has_value(), found);
    if (found) {
        QCOMPARE(loaded.value()->stage(), stage);
        QCOMPARE(loaded.value()->record().customerName, u"鈴木"_s);
        QCOMPARE(loaded.value()->record().lifestyleReflection.sessionId, u"s-1"_s);
    }
    // Seeding through setValue is not counted, so zero means that loading wrote nothing back, not
    // even the stage it fills in for a draft without one.
    QCOMPARE(m_store->writeCount(), 0);
}

void TestLifestyleDraftStore::clearChecksTheSession_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<std::optional<QString>>("sessionId");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("fails");
    QTest::newRow("no session id") << storedDraft("") << std::optional<QString>() << true << false;
    QTest::newRow("same session") << storedDraft("") << std::optional<QString>(u"s-1"_s) << true << false;
    // A mismatch is not an error: clear succeeds and leaves the draft, so success does not prove a
    // removal.
    QTest::newRow("other session") << storedDraft("") << std::optional<QString>(u"s-2"_s) << false << false;
    QTest::newRow("stored draft without session")
        << QByteArray(R"({"planOverview":{"lifestyleReflection":{}}})") << std::optional<QString>(u""_s) << false
        << false;
    QTest::newRow("nothing stored") << QByteArray() << std::optional<QString>(u"s-1"_s) << true << false;
    QTest::newRow("not an object") << QByteArray("[]") << std::optional<QString>(u"s-1"_s) << false << true;
    // Without a session id nothing has to be read from the draft, so even an unreadable one is
    // removed; the row above, with an id, fails and keeps it.
    QTest::newRow("not an object, no session id") << QByteArray("[]") << std::optional<QString>() << true << false;
    QTest::newRow("planOverview of another type")
        << QByteArray(R"({"planOverview":[]})") << std::optional<QString>(u"s-1"_s) << false << true;
}

void TestLifestyleDraftStore::clearChecksTheSession()
{
    QFETCH(QByteArray, stored);
    QFETCH(std::optional<QString>, sessionId);
    QFETCH(bool, removed);
    QFETCH(bool, fails);
    if (!stored.isNull())
        m_store->setValue(kKey, stored);
    const auto cleared = clear(sessionId);
    QCOMPARE(cleared.isOk(), !fails);
    // A value is left just when one was stored and not removed. For "other session" that is true
    // and true; for "nothing stored" it is false whatever the removed column says.
    QCOMPARE(m_store->value(kKey).has_value(), !stored.isNull() && !removed);
}

void TestLifestyleDraftStore::refusedClearIsReported()
{
    m_store->setValue(kKey, storedDraft(""));
    m_store->setRefuseWrites(true);
    const auto cleared = clear(std::nullopt);
    QVERIFY(cleared.failedWith<StateError>());
    QCOMPARE(cleared.errorMessage(), u"下書きを整理できませんでした"_s);
    QVERIFY(m_store->value(kKey));

    // A store that cannot even be opened did not take the removal either.
    m_store->setRefuseWrites(false);
    m_store->setFailReads(true);
    const auto unusable = clear(std::nullopt);
    QVERIFY(unusable.failedWith<StateError>());
    QCOMPARE(unusable.errorMessage(), u"下書きを整理できませんでした"_s);
    // Reads have to work again before the next line can look at the value.
    m_store->setFailReads(false);
    QVERIFY(m_store->value(kKey));
}

void TestLifestyleDraftStore::destroyedContextIsNotCalledBack()
{
    HearingFormData record = startedRecord();
    bool called = false;
    m_store->holdWrites();
    // The write is held before the save is queued, so the context is sure to be gone before the
    // answer is due.
    auto page = std::make_unique<QObject>();
    LifestyleDraftStore::save(record, u"lifestyle"_s, page.get(), [&called](bool) { called = true; });
    page.reset();
    m_store->releaseWrites();
    LifestyleDraftStore::waitForPendingWrites();
    // Answers arrive through the event loop, so a wrong call would happen here, before the check.
    QCoreApplication::processEvents();
    QVERIFY(!called);
    QVERIFY(m_store->value(kKey)); // the write itself still landed
}

QTEST_GUILESS_MAIN(TestLifestyleDraftStore)
#include "tst_lifestyle_draft_store.moc"
