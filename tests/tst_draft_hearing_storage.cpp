/*
 * Exercises draft saving end to end against an in-memory store and a fake clock, with no window.
 * Small blocking helpers turn the asynchronous storage calls into plain return values, so a test
 * can save, search, list and delete in sequence and then look at the exact text left under the
 * store keys. Two places are watched together: the map of telephone drafts and the single
 * lifestyle draft of the machine, which a save may also write or must leave alone. Store and clock
 * are replaced for every test row, and pending writes must be finished before the store goes away.
 */
#include "services/draft_hearing_storage.h"
#include "services/draft_save_action.h"
#include "services/lifestyle_draft_store.h"
#include "services/preferences_store_error.h"
#include "support/await_callback.h"
#include "support/fake_clock.h"
#include "support/in_memory_preferences_store.h"
#include "utils/errors.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Both keys are spelled out here instead of being taken from the services. Drafts already on a
// machine lie under these names, so renaming a key in a service makes these tests fail.
const QString kKey = u"hearing_drafts_by_phone_v1"_s;
const QString kLifestyleKey = u"lifestyle_draft_v1:common:local"_s;
// The last argument counts microseconds: 250 comes out as .000250 in the stored updatedAt texts
// below.
const LocalDateTime kMorning(QDate(2024, 5, 1), 9, 30, 0, 250);

// Sets just the name and the number. The reflection stays unstarted, so a test that wants a
// lifestyle draft has to set started itself.
HearingFormData recordWithPhone(const QString &phone, const QString &name = u"山田 太郎"_s)
{
    HearingFormData record;
    record.customerName = name;
    record.phone = phone;
    return record;
}

// A stored draft value as another program would write it.
QByteArray draftJson(const QString &phoneKey, const QString &updatedAt)
{
    // The two-argument form of arg() fills the places in one pass, so a percent sign inside a
    // value is not taken for another place. The same phone key goes into the draft and into its
    // basicInfo.
    return uR"({"phoneKey":"%1","step":"basic_info","basicInfo":{"phone":"%1"},"planOverview":{},"updatedAt":"%2"})"_s
        .arg(phoneKey, updatedAt)
        .toUtf8();
}

// The record is passed by non-const reference because a save can write to it, see
// numberWithoutDigits. Three answers are possible: true when a draft was kept, false when there
// was nowhere to keep it, and a failed result when the storage could not be read or written.
StoreResult<bool> saveDraft(HearingFormData &record, const QString &step)
{
    return awaitStore<bool>([&](QObject *context, auto done) {
        DraftHearingStorage::instance().saveDraft(record, step, context, done);
    });
}

StoreResult<QList<DraftHearing>> search(const QString &text)
{
    return awaitStore<QList<DraftHearing>>([&](QObject *context, auto done) {
        DraftHearingStorage::instance().searchByPhoneLast4(text, context, done);
    });
}

StoreResult<QList<DraftHearing>> loadAllDrafts()
{
    return awaitStore<QList<DraftHearing>>(
        [](QObject *context, auto done) { DraftHearingStorage::instance().loadAllDrafts(context, done); });
}

StoreResult<void> removeDraft(const QString &phone)
{
    return awaitStore<void>(
        [&](QObject *context, auto done) { DraftHearingStorage::instance().deleteByPhone(phone, context, done); });
}

// Reads the phoneKey inside each draft, not the key of the map it was stored under. The search
// test gives the two different values to tell them apart.
QStringList phoneKeys(const QList<DraftHearing> &drafts)
{
    QStringList keys;
    for (const DraftHearing &draft : drafts)
        keys << draft.phoneKey();
    return keys;
}

} // namespace

// Fixture of the storage tests. Rows share no stored data, because init and cleanup run around
// every row of a data-driven test, not just around every test function.
class TestDraftHearingStorage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    // Qt Test pairs the slots by name: the one ending in _data fills the table, then its partner
    // runs once for each row. Renaming one of the two breaks the pair.
    void normalizePhone_data();
    void normalizePhone();
    void storedTextIsTheMapOfDrafts();
    void searchByLastFourDigits_data();
    void searchByLastFourDigits();
    void loadAllIsNewestFirst();
    void unreadableDraftsAreNeverOverwritten_data();
    void unreadableDraftsAreNeverOverwritten();
    void refusedWriteIsReported();
    void numberWithoutDigits();
    void lifestyleDraftFollowsPhoneDraft();
    void anotherInterviewsOnlyCopyIsKept_data();
    void anotherInterviewsOnlyCopyIsKept();
    void deleteByPhoneRemovesOneEntry();
    void operationsKeepCallOrderOffTheCallingThread();
    void draftSaveActionOutcome_data();
    void draftSaveActionOutcome();

private:
    // Owned here, while PreferencesStore is given the bare pointer. It has to be unset there
    // before this is reset.
    std::unique_ptr<InMemoryPreferencesStore> m_store;
    // Nothing hands the clock to the storage. Constructing it is enough for saves to be stamped
    // with its time.
    std::unique_ptr<FakeClock> m_clock;
};

void TestDraftHearingStorage::init()
{
    m_store = std::make_unique<InMemoryPreferencesStore>();
    PreferencesStore::setInstance(m_store.get());
    m_clock = std::make_unique<FakeClock>(kMorning);
}

void TestDraftHearingStorage::cleanup()
{
    // The order matters. Writes still under way use the store, so they are waited for first; then
    // the global pointer is cleared, and only then is the store destroyed.
    LifestyleDraftStore::waitForPendingWrites();
    PreferencesStore::setInstance(nullptr);
    m_store.reset();
    m_clock.reset();
}

void TestDraftHearingStorage::normalizePhone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full-width with hyphens") << u"０９０－１２３４－５６７８"_s << u"09012345678"_s;
    QTest::newRow("brackets and spaces") << u"(03) 1234 5678"_s << u"0312345678"_s;
    // The plus sign goes but the country code stays: 81 is not turned into a leading 0.
    QTest::newRow("plus and ascii hyphens") << u"+81-90-1234-5678"_s << u"819012345678"_s;
    QTest::newRow("empty") << QString() << QString();
    // Null and empty QStrings compare equal, so this row accepts either form of an empty result.
    QTest::newRow("no digits") << u"なし ---"_s << QString();
    // Only ASCII and full-width digits count. The Arabic-Indic three and the mathematical bold one
    // are digits to Unicode as well, and a general digit test would let them through.
    QTest::newRow("other digit forms dropped") << u"٣𝟏1"_s << u"1"_s;
    // Each emoji takes two UTF-16 units. Dropping them must not swallow or split the digits beside
    // them.
    QTest::newRow("around surrogate pairs") << u"😀１😀2"_s << u"12"_s;
}

void TestDraftHearingStorage::normalizePhone()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(DraftHearingStorage::normalizePhone(text), expected);
}

void TestDraftHearingStorage::storedTextIsTheMapOfDrafts()
{
    HearingFormData first = recordWithPhone(u"090-1111-2222"_s);
    HearingFormData second = recordWithPhone(u"03-5555-6666"_s, u"佐藤"_s);
    // Spells out one map entry with its members in the stored order. All five values go in with a
    // single arg() call, so percent signs in the dumped JSON stay as they are.
    const auto entry = [](const QString &key, const QString &step, const HearingFormData &record,
                          const QString &at) {
        return u"\"%1\":{\"phoneKey\":\"%1\",\"step\":\"%2\",\"basicInfo\":%3,\"planOverview\":%4,\"updatedAt\":\"%5\"}"_s
            .arg(key, step, JsonUtil::dumpText(record.toBasicInfoJson()),
                 JsonUtil::dumpText(record.toPlanOverviewJson()), at);
    };

    QCOMPARE(saveDraft(first, u"plan_overview"_s).value(), true);
    // Compares the whole text, so a change in member order, spacing or time format shows up here.
    // The number 090-1111-2222 has become the key 09011112222.
    QCOMPARE(m_store->text(kKey),
             u"{"_s + entry(u"09011112222"_s, u"plan_overview"_s, first, u"2024-05-01T09:30:00.000250"_s) + u"}"_s);

    QCOMPARE(saveDraft(second, u"basic_info"_s).value(), true);
    // Saving again under a known number replaces the entry where it stands.
    m_clock->advance(std::chrono::minutes(5));
    // Name, step and time all change for the first number. The expected text then has 09:35 for
    // it, still in first place, while the second entry keeps 09:30.
    first.customerName = u"山田 花子"_s;
    QCOMPARE(saveDraft(first, u"confirmation"_s).value(), true);
    QCOMPARE(m_store->text(kKey),
             u"{"_s + entry(u"09011112222"_s, u"confirmation"_s, first, u"2024-05-01T09:35:00.000250"_s) + u","_s
                 + entry(u"0355556666"_s, u"basic_info"_s, second, u"2024-05-01T09:30:00.000250"_s) + u"}"_s);
    // The reflection was not started: no lifestyle draft.
    QCOMPARE(m_store->value(kLifestyleKey), std::nullopt);
}

void TestDraftHearingStorage::searchByLastFourDigits_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    // Whether the search may go to the store at all. A query that does not come to four digits is
    // answered with an empty list without a read.
    QTest::addColumn<bool>("reads");
    // Newest first: the drafts are dated 3, 2 and 1 May. The draft under the key 222 is newer
    // still, but its key is too short to end in 2222.
    const QStringList all{u"inside-3"_s, u"inside-2"_s, u"inside-1"_s};
    QTest::newRow("ascii") << u"2222"_s << all << true;
    QTest::newRow("full-width") << u"２２２２"_s << all << true;
    QTest::newRow("with a hyphen") << u"22-22"_s << all << true;
    QTest::newRow("no match") << u"1111"_s << QStringList() << true;
    QTest::newRow("key of four digits") << u"7777"_s << QStringList{u"inside-4"_s} << true;
    QTest::newRow("three digits") << u"222"_s << QStringList() << false;
    QTest::newRow("five digits") << u"22222"_s << QStringList() << false;
}

void TestDraftHearingStorage::searchByLastFourDigits()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QFETCH(bool, reads);
    // Matching goes by the stored key, so the values carry other phone keys.
    m_store->setValue(kKey, "{\"09011112222\":" + draftJson(u"inside-1"_s, u"2024-05-01T09:00:00"_s)
                                + ",\"080-3333-2222\":" + draftJson(u"inside-3"_s, u"2024-05-03T09:00:00"_s)
                                + ",\"2222\":" + draftJson(u"inside-2"_s, u"2024-05-02T09:00:00"_s)
                                + ",\"222\":" + draftJson(u"short"_s, u"2024-05-04T09:00:00"_s)
                                + ",\"7777\":" + draftJson(u"inside-4"_s, u"2024-05-01T08:00:00"_s) + "}");
    // The first operation moves the stored object into rows; searches
    // then read the store once, or not at all.
    QVERIFY(search(u"0000"_s));
    // Counted after a first search with four digits. A shorter query would not have reached the
    // store, and the one-time move would then be counted in the row under test.
    const int readsBefore = m_store->readCount();
    const auto result = search(query);
    // A query of the wrong length is a success with no hits, not an error.
    QVERIFY(result);
    QCOMPARE(phoneKeys(result.value()), expected);
    QCOMPARE(m_store->readCount() - readsBefore, reads ? 1 : 0);
}

void TestDraftHearingStorage::loadAllIsNewestFirst()
{
    m_store->setValue(kKey, "{\"1\":" + draftJson(u"1"_s, u"2024-05-01T09:00:00.000001"_s)
                                + ",\"2\":" + draftJson(u"2"_s, u"2024-05-01T09:00:00.000002"_s)
                                + ",\"3\":" + draftJson(u"3"_s, u"2024-04-30T23:00:00"_s) + "}");
    const auto result = loadAllDrafts();
    QVERIFY(result);
    // Stored as 1, 2, 3 and expected as 2, 1, 3. Drafts 1 and 2 are one microsecond apart, so
    // sorting by whole seconds or milliseconds would not tell them apart.
    QCOMPARE(phoneKeys(result.value()), (QStringList{u"2"_s, u"1"_s, u"3"_s}));

    // A key written twice (by another program, with white space around the
    // members) keeps its first place and its last draft, as a map read whole.
    m_store->setValue(kKey, "\n{ \"1\" : " + draftJson(u"1"_s, u"2024-05-01T09:00:00"_s) + " ,\n \"2\":"
                                + draftJson(u"2"_s, u"2024-05-02T09:00:00"_s) + ",\"1\":"
                                + draftJson(u"1"_s, u"2024-05-03T09:00:00"_s) + " }\n");
    const auto twice = loadAllDrafts();
    QVERIFY(twice);
    // Draft 1 leads because its last version is of 3 May, against 2 May for draft 2. Had the first
    // version of 1 May been kept, the order would be 2, 1.
    QCOMPARE(phoneKeys(twice.value()), (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(twice.value().first().updatedAt(), LocalDateTime(QDate(2024, 5, 3), 9, 0));
    // Three drafts were written and two remain in the store after loading: the repeated key has
    // been folded into one entry.
    QCOMPARE(m_store->text(kKey).count(u"\"phoneKey\""_s), 2);
}

void TestDraftHearingStorage::unreadableDraftsAreNeverOverwritten_data()
{
    QTest::addColumn<QByteArray>("stored");
    // An intact draft under the very number that the test saves, searches for and deletes. The
    // rows that include it show that one bad neighbour is enough to stop work on a good entry.
    const QByteArray good = "\"09011112222\":" + draftJson(u"09011112222"_s, u"2024-05-01T09:00:00"_s);
    QTest::newRow("not json") << QByteArray("{\"0901");
    QTest::newRow("array") << QByteArray("[" + draftJson(u"1"_s, u"x"_s) + "]");
    QTest::newRow("a key without its draft") << QByteArray("{" + good + ",\"0312342222\"}");
    QTest::newRow("a key that is no text") << QByteArray("{" + good + ",7:" + draftJson(u"7"_s, u"x"_s) + "}");
    QTest::newRow("text after the map") << QByteArray("{" + good + "}}");
    QTest::newRow("value not an object") << QByteArray("{" + good + ",\"0312342222\":\"draft\"}");
    QTest::newRow("section not an object")
        << QByteArray("{" + good + R"(,"0312342222":{"basicInfo":[],"planOverview":{}}})");
    QTest::newRow("phone key not a string")
        << QByteArray("{" + good + R"(,"0312342222":{"phoneKey":312342222,"basicInfo":{},"planOverview":{}}})");
    // Deep enough to overflow a thread's stack when copied or written back.
    QTest::newRow("nested 7,000 levels deep")
        << QByteArray("{" + good + R"(,"0312342222":{"basicInfo":{"x":)" + QByteArray(7000, '[') + QByteArray(7000, ']')
                      + R"(},"planOverview":{}}})");
}

// Every operation has to fail in the same way, the read-only ones and the changing ones. Saving
// over text that could not be read would destroy drafts that might still be recovered.
void TestDraftHearingStorage::unreadableDraftsAreNeverOverwritten()
{
    QFETCH(QByteArray, stored);
    m_store->setValue(kKey, stored);
    // Checks the type and the message, so a failure for some other reason does not pass as a read
    // failure.
    const auto isReadFailure = [](const StoreResultBase &result) {
        return result.failedWith<FormatError>() && result.errorMessage() == DraftHearingStorage::kReadFailedMessage;
    };
    HearingFormData record = recordWithPhone(u"090-1111-2222"_s);
    QVERIFY(isReadFailure(saveDraft(record, u"basic_info"_s)));
    QVERIFY(isReadFailure(loadAllDrafts()));
    QVERIFY(isReadFailure(search(u"2222"_s)));
    QVERIFY(isReadFailure(removeDraft(u"090-1111-2222"_s)));
    // The setValue() above is not counted as a write, so zero means that the storage wrote nothing
    // at all. The bytes are compared as well.
    QCOMPARE(m_store->writeCount(), 0);
    QVERIFY(m_store->value(kKey) == stored);
}

void TestDraftHearingStorage::refusedWriteIsReported()
{
    m_store->setRefuseWrites(true);
    HearingFormData record = recordWithPhone(u"090-1111-2222"_s);
    const auto saved = saveDraft(record, u"basic_info"_s);
    QVERIFY(saved.failedWith<StateError>());
    QCOMPARE(saved.errorMessage(), DraftHearingStorage::kWriteFailedMessage);
    // The store is empty here and there is no entry to remove, yet the refusal is still reported
    // instead of a quiet success.
    const auto deleted = removeDraft(u"2222"_s);
    QVERIFY(deleted.failedWith<StateError>());
    QCOMPARE(deleted.errorMessage(), DraftHearingStorage::kWriteFailedMessage);
}

void TestDraftHearingStorage::numberWithoutDigits()
{
    HearingFormData record = recordWithPhone(u"---"_s);
    // The dashes normalise to an empty number and the reflection is not started, so there is no
    // place for a draft. The answer is false, not an error, and the store is not even read.
    QCOMPARE(saveDraft(record, u"basic_info"_s).value(), false);
    QCOMPARE(m_store->readCount() + m_store->writeCount(), 0);

    // A started reflection is kept as the machine's lifestyle draft instead.
    record.lifestyleReflection.started = true;
    QCOMPARE(saveDraft(record, u"plan_overview"_s).value(), true);
    QCOMPARE(m_store->value(kKey), std::nullopt);
    QVERIFY(m_store->text(kLifestyleKey).contains(u"\"stage\":\"plan_overview\""_s));
    // The save leaves the session id in the caller's own record, so later saves of that record
    // belong to the same interview.
    QVERIFY(!record.lifestyleReflection.sessionId.isEmpty());

    // And when that write is refused, nothing was saved.
    m_store->refuseWritesOf(kLifestyleKey);
    // With no telephone draft to fall back on, a refused lifestyle draft makes the answer false.
    // It is not reported as a failed result.
    QCOMPARE(saveDraft(record, u"plan_overview"_s).value(), false);
}

void TestDraftHearingStorage::lifestyleDraftFollowsPhoneDraft()
{
    HearingFormData record = recordWithPhone(u"090-1111-2222"_s);
    record.lifestyleReflection.started = true;
    QCOMPARE(saveDraft(record, u"land_search"_s).value(), true);
    QVERIFY(m_store->text(kKey).contains(u"\"step\":\"land_search\""_s));
    QVERIFY(m_store->text(kLifestyleKey).contains(u"\"stage\":\"land_search\""_s));

    // A refused lifestyle draft does not undo the telephone draft.
    m_store->refuseWritesOf(kLifestyleKey);
    // The answer follows the telephone draft. Afterwards the two places differ: confirmation in
    // the map, still land_search in the machine's draft.
    QCOMPARE(saveDraft(record, u"confirmation"_s).value(), true);
    QVERIFY(m_store->text(kKey).contains(u"\"step\":\"confirmation\""_s));
    QVERIFY(m_store->text(kLifestyleKey).contains(u"\"stage\":\"land_search\""_s));
}

// The machine has room for one lifestyle draft. It may be replaced by the same interview, or when
// the interview in it also stands among the telephone drafts; otherwise it is the only copy and
// must stay. The result is true as soon as the new interview was kept in either place.
void TestDraftHearingStorage::anotherInterviewsOnlyCopyIsKept_data()
{
    QTest::addColumn<QString>("storedPhone");   // the machine draft's number
    QTest::addColumn<bool>("storedUnderPhone");  // also kept as a telephone draft
    QTest::addColumn<bool>("sameInterview");
    QTest::addColumn<QString>("savedPhone");    // the number of the interview saved now
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("result");

    QTest::newRow("other interview, no number: kept") << QString() << false << false << u"090-1111-2222"_s
                                                      << false << true;
    // Having a number is not enough: 080-3333-4444 was typed in but no telephone draft exists
    // under it, so replacing the machine's draft would lose that interview.
    QTest::newRow("other interview, number never saved: kept")
        << u"080-3333-4444"_s << false << false << u"090-1111-2222"_s << false << true;
    QTest::newRow("other interview with its telephone draft: replaced")
        << u"080-3333-4444"_s << true << false << u"090-1111-2222"_s << true << true;
    QTest::newRow("same interview: replaced") << QString() << false << true << u"090-1111-2222"_s << true << true;
    // The new interview has no number and the machine's place is taken, so it is kept nowhere and
    // the answer is false.
    QTest::newRow("no number now, other interview: nothing saved")
        << QString() << false << false << QString() << false << false;
    QTest::newRow("no number now, same interview: saved") << QString() << false << true << QString() << true << true;
}

void TestDraftHearingStorage::anotherInterviewsOnlyCopyIsKept()
{
    QFETCH(QString, storedPhone);
    QFETCH(bool, storedUnderPhone);
    QFETCH(bool, sameInterview);
    QFETCH(QString, savedPhone);
    QFETCH(bool, replaced);
    QFETCH(bool, result);

    // The machine's draft: an interview kept on the lifestyle page.
    HearingFormData first = recordWithPhone(storedPhone, u"佐藤 花子"_s);
    first.lifestyleReflection.started = true;
    // The two ways differ in what they leave behind. saveDraft writes the telephone draft and the
    // machine's draft, while LifestyleDraftStore::save writes just the machine's.
    if (storedUnderPhone)
        QVERIFY(saveDraft(first, u"basic_info"_s).value());
    else
        LifestyleDraftStore::save(first, u"lifestyle"_s);
    // The direct save returns before its write is done. Without this wait the text read next could
    // still be missing.
    LifestyleDraftStore::waitForPendingWrites();
    const QString stored = m_store->text(kLifestyleKey);
    QVERIFY(stored.contains(u"佐藤 花子"_s));

    // Copying the record is what makes it the same interview. The name is changed in every row and
    // the number in some, so neither can be what identifies it.
    HearingFormData second = sameInterview ? first : HearingFormData();
    second.customerName = u"山田 太郎"_s;
    second.phone = savedPhone;
    second.lifestyleReflection.started = true;
    QCOMPARE(saveDraft(second, u"plan_overview"_s).value(), result);
    LifestyleDraftStore::waitForPendingWrites();

    if (replaced) {
        QVERIFY(m_store->text(kLifestyleKey).contains(u"山田 太郎"_s));
    } else {
        // The kept draft must be unchanged to the last character, not merely still contain the
        // other name.
        QCOMPARE(m_store->text(kLifestyleKey), stored);
    }
    // The telephone draft of the interview saved now is written either way.
    if (!savedPhone.isEmpty())
        QVERIFY(m_store->text(kKey).contains(u"山田 太郎"_s));
}

void TestDraftHearingStorage::deleteByPhoneRemovesOneEntry()
{
    m_store->setValue(kKey, "{\"09011112222\":" + draftJson(u"09011112222"_s, u"2024-05-01T09:00:00"_s)
                                + ",\"0312342222\":" + draftJson(u"0312342222"_s, u"2024-05-01T09:00:00"_s) + "}");
    // The sign is the Japanese long vowel mark, easily typed for a hyphen. Without digits the
    // delete succeeds and does nothing.
    QVERIFY(removeDraft(u"ー"_s)); // no digits: storage is not touched
    QCOMPARE(m_store->readCount() + m_store->writeCount(), 0);

    QVERIFY(removeDraft(u"０９０-1111-2222"_s));
    // The full-width digits normalise to 09011112222 and that entry goes. The other one keeps its
    // exact text.
    QCOMPARE(m_store->text(kKey), u"{\"0312342222\":"_s + QString::fromUtf8(draftJson(u"0312342222"_s, u"2024-05-01T09:00:00"_s)) + u"}"_s);
    const QString before = m_store->text(kKey);
    QVERIFY(removeDraft(u"0000"_s));
    // Counted since the start of the test. Deleting the unknown number 0000 succeeds and leaves
    // the text as it was.
    QCOMPARE(m_store->writeCount(), 2);
    QCOMPARE(m_store->text(kKey), before);
}

// Five calls are issued without waiting in between. The order of the answers and the final
// contents show that they ran one after another, across both stores.
void TestDraftHearingStorage::operationsKeepCallOrderOffTheCallingThread()
{
    DraftHearingStorage &storage = DraftHearingStorage::instance();
    HearingFormData record = recordWithPhone(u"090-1111-2222"_s);
    record.lifestyleReflection.started = true;
    HearingFormData other = recordWithPhone(u"03-5555-6666"_s, u"佐藤"_s);
    QObject context;
    QStringList answers;
    std::optional<QList<DraftHearing>> listed;

    // The lifestyle page's save, then a draft save of the same interview: the
    // machine's draft ends with the later one, whichever store wrote it.
    LifestyleDraftStore::save(record, u"lifestyle"_s, &context, [&answers](bool) { answers << u"lifestyle"_s; });
    storage.saveDraft(record, u"plan_overview"_s, &context, [&answers](StoreResult<bool>) { answers << u"save 1"_s; });
    storage.saveDraft(other, u"basic_info"_s, &context, [&answers](StoreResult<bool>) { answers << u"save 2"_s; });
    storage.deleteByPhone(other.phone, &context, [&answers](StoreResult<void>) { answers << u"delete 2"_s; });
    storage.loadAllDrafts(&context, [&](StoreResult<QList<DraftHearing>> result) {
        answers << u"load"_s;
        listed = result.takeValue();
    });
    // Changes made after the call do not reach the save.
    record.customerName = u"後から変更"_s;
    // All calls have been made, but no event loop has run yet. An answer here would mean that a
    // callback was called directly from inside the call.
    QVERIFY(answers.isEmpty());
    // Waiting here runs the event loop, which delivers the callbacks.
    QTRY_COMPARE(answers.size(), 5);
    QCOMPARE(answers, (QStringList{u"lifestyle"_s, u"save 1"_s, u"save 2"_s, u"delete 2"_s, u"load"_s}));
    // The second draft was saved and then deleted. Had the delete overtaken the save, its number
    // would still be listed.
    QCOMPARE(phoneKeys(*listed), QStringList{u"09011112222"_s});
    // The name was changed after the calls, so the old name shows that the save works on the
    // values as they were when it was called.
    QCOMPARE(listed->first().toFormData().customerName, u"山田 太郎"_s);
    const QList<QByteArray> lifestyleWrites = m_store->writesOf(kLifestyleKey);
    // One write from the lifestyle page and one from the first draft save. The other interview has
    // no started reflection and adds none.
    QCOMPARE(lifestyleWrites.size(), 2);
    QVERIFY(lifestyleWrites.last().contains("\"stage\":\"plan_overview\""));
    QVERIFY(!m_store->wasCalledOn(QThread::currentThread()));
}

void TestDraftHearingStorage::draftSaveActionOutcome_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("refuseWrites");
    QTest::addColumn<bool>("failReads");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    using Kind = DraftSaveAction::Outcome::Kind;
    const QString phoneNeeded = DraftSaveAction::kPhoneNeededMessage.toString();
    const QString failed = DraftSaveAction::kSaveFailedMessage.toString();
    QTest::newRow("saved") << u"0901"_s << QByteArray() << false << false << int(Kind::Saved) << QString();
    QTest::newRow("no number") << u""_s << QByteArray() << false << false << int(Kind::NothingSaved) << phoneNeeded;
    // Unreadable drafts pass on the storage's own message. The refused write and the failing store
    // below both give the general one.
    QTest::newRow("unreadable drafts") << u"0901"_s << QByteArray("[]") << false << false << int(Kind::Failed)
                                       << DraftHearingStorage::kReadFailedMessage.toString();
    QTest::newRow("refused write") << u"0901"_s << QByteArray() << true << false << int(Kind::Failed) << failed;
    QTest::newRow("store failure") << u"0901"_s << QByteArray() << false << true << int(Kind::Failed) << failed;
}

void TestDraftHearingStorage::draftSaveActionOutcome()
{
    QFETCH(QString, phone);
    QFETCH(QByteArray, stored);
    QFETCH(bool, refuseWrites);
    QFETCH(bool, failReads);
    QFETCH(int, kind);
    QFETCH(QString, message);
    // A null array means that the row stores nothing, unlike the text of an empty list, which is
    // stored and counts as unreadable.
    if (!stored.isNull())
        m_store->setValue(kKey, stored);
    m_store->setRefuseWrites(refuseWrites);
    m_store->setFailReads(failReads);

    HearingFormData record = recordWithPhone(phone);
    const auto outcome = awaitCallback<DraftSaveAction::Outcome>([&](QObject *context, auto done) {
        DraftSaveAction::save(context, record, u"basic_info"_s, done);
    });
    // Empty when no outcome arrived, so this has to be checked before the outcome is used.
    QVERIFY(outcome);
    QCOMPARE(int(outcome->kind), kind);
    QCOMPARE(outcome->message, message);
    if (!stored.isNull())
        QVERIFY(m_store->value(kKey) == stored);
}

// Starts a QCoreApplication without a GUI. That is enough for the event loop on which the
// callbacks depend, and the test needs no display.
QTEST_GUILESS_MAIN(TestDraftHearingStorage)
#include "tst_draft_hearing_storage.moc"
