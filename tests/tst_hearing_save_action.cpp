/*
 * Runs HearingSaveAction against an in-memory preferences store and a fixed clock, then checks
 * both the outcome and the text left under the storage keys. A test builds a record with
 * interview(), sends it through save(), which waits for the answer, and reads the list back as raw
 * JSON with storedList(). init() has to install the store and the clock before a save starts, and
 * cleanup() lets pending lifestyle writes finish before it takes the store away.
 */
#include "models/hearing_form_data.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_save_action.h"
#include "services/hearing_storage.h"
#include "services/lifestyle_draft_store.h"
#include "support/await_callback.h"
#include "support/fake_clock.h"
#include "support/in_memory_preferences_store.h"
#include "utils/json.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kSavedKey = u"saved_hearings_json_v1"_s;
const QString kDraftsKey = u"hearing_drafts_by_phone_v1"_s;
const QString kLifestyleKey = u"lifestyle_draft_v1:common:local"_s;

// Turns the callback into a return value. When no answer comes, the fallback has stored == false
// and the message "<no answer>", which the QVERIFY2 checks then print.
HearingSaveAction::Outcome save(HearingSaveAction &action, const HearingFormData &record)
{
    return awaitCallback<HearingSaveAction::Outcome>(
               [&](QObject *context, auto done) { action.save(context, record, done); })
        .value_or(HearingSaveAction::Outcome{false, u"<no answer>"_s, false, {}});
}

// Parses the stored text directly instead of going through HearingStorage, so the tests see what
// was written and not what a reader makes of it.
Json storedList(const InMemoryPreferencesStore &store)
{
    return Json::parse(store.text(kSavedKey).toStdString());
}

} // namespace

// Storing a finished interview: the saved hearing, then the drafts it leaves.
class TestHearingSaveAction final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void newInterviewIsStoredAndItsDraftsGo();
    void editedHearingKeepsItsIdentity_data();
    void editedHearingKeepsItsIdentity();
    void unreadableListIsNeverWritten();
    void retryAfterALaterFailureReplacesTheEntry();
    void stepsRunOnWhenThePageHasGone();

private:
    HearingFormData interview(const QString &phone = u"090-1111-2222"_s);

    // Owned here, while PreferencesStore is given only the raw pointer; it must be told nullptr
    // before this is reset.
    std::unique_ptr<InMemoryPreferencesStore> m_store;
    std::unique_ptr<FakeClock> m_clock;
};

void TestHearingSaveAction::init()
{
    m_store = std::make_unique<InMemoryPreferencesStore>();
    PreferencesStore::setInstance(m_store.get());
    m_clock = std::make_unique<FakeClock>(LocalDateTime(QDate(2025, 3, 7), 10, 15));
}

void TestHearingSaveAction::cleanup()
{
    // A lifestyle write still under way needs the store, so the wait comes before the store is
    // unregistered and destroyed.
    LifestyleDraftStore::waitForPendingWrites();
    PreferencesStore::setInstance(nullptr);
    m_store.reset();
    m_clock.reset();
}

// Leaves editingSavedId unset, so the record counts as a new interview until a test fills that
// field.
HearingFormData TestHearingSaveAction::interview(const QString &phone)
{
    HearingFormData record;
    record.customerName = u"山田 太郎"_s;
    record.phone = phone;
    record.lifestyleReflection.started = true;
    record.lifestyleReflection.sessionId = u"session-1"_s;
    return record;
}

void TestHearingSaveAction::newInterviewIsStoredAndItsDraftsGo()
{
    HearingFormData record = interview();
    // Its telephone draft and lifestyle draft, and another customer's draft.
    QVERIFY(awaitStore<bool>([&](QObject *c, auto done) { DraftHearingStorage::instance().saveDraft(record, u"confirmation"_s, c, done); }).value());
    HearingFormData other = interview(u"080-3333-4444"_s);
    QVERIFY(awaitStore<bool>([&](QObject *c, auto done) { DraftHearingStorage::instance().saveDraft(other, u"basic_info"_s, c, done); }).isOk());
    LifestyleDraftStore::save(record, u"confirmation"_s);
    // Makes sure the lifestyle draft is really stored; otherwise the last check could pass for a
    // draft that was never written.
    LifestyleDraftStore::waitForPendingWrites();

    HearingSaveAction action;
    const HearingSaveAction::Outcome outcome = save(action, record);
    QVERIFY2(outcome.stored, qPrintable(outcome.message));
    QVERIFY(!outcome.update);
    const Json list = storedList(*m_store);
    QCOMPARE(list.size(), size_t(1));
    // A UUID without braces has 32 hexadecimal digits and 4 hyphens, 36 characters in all.
    QCOMPARE(QString::fromStdString(list[0]["id"].get<std::string>()).size(), 36);
    QCOMPARE(outcome.createdAt, LocalDateTime(QDate(2025, 3, 7), 10, 15));
    // Drafts are keyed by the digits alone: 090-1111-2222 becomes "09011112222". The quotes keep
    // the search to a whole JSON string.
    QVERIFY(!m_store->text(kDraftsKey).contains(u"\"09011112222\""_s));
    QVERIFY(m_store->text(kDraftsKey).contains(u"\"08033334444\""_s));
    QVERIFY(!m_store->value(kLifestyleKey).has_value());
}

void TestHearingSaveAction::editedHearingKeepsItsIdentity_data()
{
    QTest::addColumn<QString>("createdAtIso");
    QTest::addColumn<QString>("expectedCreatedAt");
    QTest::newRow("first creation time kept") << u"2024-12-01T09:30:00.000"_s << u"2024-12-01T09:30:00.000"_s;
    QTest::newRow("no creation time: now") << QString() << u"2025-03-07T10:15:00.000"_s;
    QTest::newRow("unreadable creation time: now") << u"昨日"_s << u"2025-03-07T10:15:00.000"_s;
}

// The stored entry has a creation time of its own, yet the rows without a readable time expect the
// clock's 10:15. The action goes by the record's field, not by the entry it replaces.
void TestHearingSaveAction::editedHearingKeepsItsIdentity()
{
    QFETCH(QString, createdAtIso);
    QFETCH(QString, expectedCreatedAt);
    m_store->setValue(kSavedKey, R"([{"id":"edited-1","createdAt":"2024-12-01T09:30:00.000","basicInfo":{"customerName":"古い名前"},"planOverview":{}},{"id":"other","createdAt":"2024-12-02T09:30:00.000","basicInfo":{},"planOverview":{}}])");
    HearingFormData record = interview();
    // The spaces must not hide the match: the entry is found as "edited-1" and stored again
    // without them, so the list stays at two entries instead of growing to three.
    record.editingSavedId = u" edited-1 "_s;
    record.editingSavedCreatedAtIso = createdAtIso;
    HearingSaveAction action;
    const HearingSaveAction::Outcome outcome = save(action, record);
    QVERIFY2(outcome.stored, qPrintable(outcome.message));
    QVERIFY(outcome.update);
    const Json list = storedList(*m_store);
    QCOMPARE(list.size(), size_t(2));
    // Replaced, and moved to the end.
    QCOMPARE(list[1]["id"].get<std::string>(), std::string("edited-1"));
    QCOMPARE(QString::fromStdString(list[1]["createdAt"].get<std::string>()), expectedCreatedAt);
    QCOMPARE(list[1]["basicInfo"]["customerName"].get<std::string>(), std::string("山田 太郎"));
}

void TestHearingSaveAction::unreadableListIsNeverWritten()
{
    // The closing bracket of the list is missing, so the text is not JSON. It must stay as it is,
    // character for character.
    m_store->setValue(kSavedKey, "[{\"id\":1}");
    HearingFormData record = interview();
    HearingSaveAction action;
    const HearingSaveAction::Outcome outcome = save(action, record);
    QVERIFY(!outcome.stored);
    QCOMPARE(outcome.message, u"保存済みの回答を読み込めませんでした。既存の内容を守るため保存を中止しました。"_s);
    QCOMPARE(m_store->text(kSavedKey), u"[{\"id\":1}"_s);

    // A refused write is the other message.
    m_store->setValue(kSavedKey, "[]");
    // The list now reads well, so the failure comes from the write alone.
    m_store->refuseWritesOf(kSavedKey);
    QCOMPARE(save(action, record).message, u"保存に失敗しました"_s);
}

// The action remembers what it has stored, so both attempts must go through the same object.
void TestHearingSaveAction::retryAfterALaterFailureReplacesTheEntry()
{
    // The telephone drafts cannot be read: the hearing is stored, then the
    // draft cannot be deleted.
    m_store->setValue(kDraftsKey, "not json");
    HearingFormData record = interview();
    HearingSaveAction action;
    HearingSaveAction::Outcome outcome = save(action, record);
    QVERIFY(!outcome.stored);
    // The outcome reports failure although the hearing is already in the list; hasStored() tells
    // this case from one where nothing was written.
    QVERIFY(action.hasStored());
    QCOMPARE(storedList(*m_store).size(), size_t(1));
    const std::string id = storedList(*m_store)[0]["id"].get<std::string>();

    // The user mends nothing and presses again, later: one entry, same id and
    // creation time.
    m_clock->set(LocalDateTime(QDate(2025, 3, 7), 11, 0));
    m_store->setValue(kDraftsKey, "{}");
    outcome = save(action, record);
    QVERIFY2(outcome.stored, qPrintable(outcome.message));
    const Json list = storedList(*m_store);
    QCOMPARE(list.size(), size_t(1));
    QCOMPARE(list[0]["id"].get<std::string>(), id);
    // The clock stands at 11:00 by now, so 10:15 can only come from the first attempt.
    QCOMPARE(outcome.createdAt, LocalDateTime(QDate(2025, 3, 7), 10, 15));
    // Replacing its own earlier entry does not make a new interview an edit.
    QVERIFY(!outcome.update);
}

void TestHearingSaveAction::stepsRunOnWhenThePageHasGone()
{
    HearingFormData record = interview();
    QVERIFY(awaitStore<bool>([&](QObject *c, auto done) { DraftHearingStorage::instance().saveDraft(record, u"confirmation"_s, c, done); }).value());
    HearingSaveAction action;
    bool answered = false;
    {
        // Destroyed at the end of this block, right after save() returns and before the test runs
        // the event loop. The action itself lives on.
        QObject page;
        action.save(&page, record, [&answered](HearingSaveAction::Outcome) { answered = true; });
    }
    // Keeps the event loop turning until the draft is gone, a step that comes after the hearing
    // has been stored.
    QTRY_VERIFY(!m_store->text(kDraftsKey).contains(u"09011112222"_s));
    QCOMPARE(storedList(*m_store).size(), size_t(1));
    QVERIFY(!answered);
}

// Runs without a window system but still has a QCoreApplication, whose event loop the callbacks
// need.
QTEST_GUILESS_MAIN(TestHearingSaveAction)
#include "tst_hearing_save_action.moc"
