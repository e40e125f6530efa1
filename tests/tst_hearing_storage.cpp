/*
 * Runs HearingStorage against an in-memory PreferencesStore and checks both the answers it gives
 * and the exact text it leaves under one key. init() installs a new store as the global instance
 * for each test, and cleanup() drains the queues before taking it away. The free helpers
 * loadAll(), upsert() and remove() turn the callback interface into plain return values, so a test
 * reads as a sequence of steps. Two tests call the storage directly instead, because they examine
 * the callbacks themselves: their order, their timing and what a destroyed context does to them.
 */
#include "services/hearing_storage.h"
#include "services/preferences_store_error.h"
#include "services/store_queues.h"
#include "support/await_callback.h"
#include "support/in_memory_preferences_store.h"
#include "utils/errors.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Written out here because the tests seed and compare the raw text under this key. A list saved
// under another key could still be read back through HearingStorage but would fail these
// comparisons.
const QString kKey = u"saved_hearings_json_v1"_s;

// The creation time is fixed apart from the microseconds, so the expected text can be written down
// in advance: 123456 is expected as 09:30:00.123456, and 0 as 09:30:00.000.
SavedHearing hearing(const QString &id, const QString &name, int microsecond = 0)
{
    return SavedHearing(id, LocalDateTime(QDate(2024, 5, 1), 9, 30, 0, microsecond),
                        Json{{"customerName", JsonUtil::toStd(name)}, {"phone", "090-1234-5678"}},
                        Json{{"planType", "新築"}});
}

// Builds the text expected for a record from hearing(), with its key order and without white
// space. The name goes in twice, as the top-level copy and in basicInfo. arg() with three strings
// fills the places in a single pass, so a name that itself contained %3 would not be filled a
// second time.
QString storedJson(const QString &id, const QString &name, const QString &createdAt)
{
    return uR"({"id":"%1","createdAt":"%3","customerName":"%2","projectSite":"",)"
           uR"("basicInfo":{"customerName":"%2","phone":"090-1234-5678"},"planOverview":{"planType":"新築"}})"_s
        .arg(id, name, createdAt);
}

// The storage answers through a callback tied to a context object; awaitStore supplies both and
// hands the answer back as a result.
StoreResult<QList<SavedHearing>> loadAll()
{
    return awaitStore<QList<SavedHearing>>(
        [](QObject *context, auto done) { HearingStorage::instance().loadAll(context, done); });
}

// Capturing the record by reference is enough, because the caller's object lives until the awaited
// answer has been returned.
StoreResult<void> upsert(const SavedHearing &saved)
{
    return awaitStore<void>(
        [&saved](QObject *context, auto done) { HearingStorage::instance().upsert(saved, context, done); });
}

StoreResult<void> remove(const QString &id)
{
    return awaitStore<void>(
        [&id](QObject *context, auto done) { HearingStorage::instance().remove(id, context, done); });
}

// Keeps the order of the list, since the tests compare order as well as content.
QStringList ids(const QList<SavedHearing> &list)
{
    QStringList result;
    for (const SavedHearing &saved : list)
        result << saved.id();
    return result;
}

} // namespace

// Qt Test calls init() and cleanup() around each test slot, and around each row of a test with
// data. A slot whose name ends in _data supplies the rows for the slot of the same name without
// that ending.
class TestHearingStorage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void storedTextIsTheListInInsertionOrder();
    void readsListWrittenByAnotherProgram();
    void recordSurvivesTheStore();
    void unreadableListIsNeverOverwritten_data();
    void unreadableListIsNeverOverwritten();
    void oneCutCharacterLeavesTheListReadable();
    void numbersOfOtherInterviewsKeepTheirText();
    void refusedWriteIsReported();
    void storeErrorsArePassedOn();
    void destroyedContextIsNotCalledBack();
    void operationsKeepCallOrderOffTheCallingThread();

private:
    // Owned here; PreferencesStore is given only the raw pointer, so that pointer has to be
    // cleared before this one is reset.
    std::unique_ptr<InMemoryPreferencesStore> m_store;
};

void TestHearingStorage::init()
{
    // A new store has no list and a write count of 0, which the tests rely on when they compare
    // counts with fixed numbers.
    m_store = std::make_unique<InMemoryPreferencesStore>();
    PreferencesStore::setInstance(m_store.get());
}

void TestHearingStorage::cleanup()
{
    // Work may still be queued when a test ends, as after a failed check. It has to finish while
    // the store exists; only then can the global pointer be cleared and the store destroyed.
    StoreQueues::waitUntilIdle();
    PreferencesStore::setInstance(nullptr);
    m_store.reset();
}

void TestHearingStorage::storedTextIsTheListInInsertionOrder()
{
    // A key that was never written reads as an empty list, not as an error, and reading it writes
    // nothing.
    auto empty = loadAll();
    QVERIFY(empty);
    QVERIFY(empty.value().isEmpty());
    QCOMPARE(m_store->writeCount(), 0);

    QVERIFY(upsert(hearing(u"a"_s, u"山田 太郎"_s, 123456)));
    QCOMPARE(m_store->text(kKey), u"["_s + storedJson(u"a"_s, u"山田 太郎"_s, u"2024-05-01T09:30:00.123456"_s) + u"]"_s);

    QVERIFY(upsert(hearing(u"b"_s, u"佐藤"_s)));
    // An edited interview leaves its place and goes to the end.
    QVERIFY(upsert(hearing(u"a"_s, u"山田 花子"_s)));
    QCOMPARE(m_store->text(kKey), u"["_s + storedJson(u"b"_s, u"佐藤"_s, u"2024-05-01T09:30:00.000"_s) + u","_s
                                      + storedJson(u"a"_s, u"山田 花子"_s, u"2024-05-01T09:30:00.000"_s) + u"]"_s);
    auto loaded = loadAll();
    QVERIFY(loaded);
    QCOMPARE(ids(loaded.value()), (QStringList{u"b"_s, u"a"_s}));
    QCOMPARE(loaded.value().at(1).customerName(), u"山田 花子"_s);

    QVERIFY(remove(u"b"_s));
    QCOMPARE(m_store->text(kKey), u"["_s + storedJson(u"a"_s, u"山田 花子"_s, u"2024-05-01T09:30:00.000"_s) + u"]"_s);
    // Deleting an unknown id still writes the same list.
    const int writes = m_store->writeCount();
    QVERIFY(remove(u"zzz"_s));
    QCOMPARE(m_store->writeCount(), writes + 1);
    QCOMPARE(m_store->text(kKey), u"["_s + storedJson(u"a"_s, u"山田 花子"_s, u"2024-05-01T09:30:00.000"_s) + u"]"_s);
    QVERIFY(remove(u"a"_s));
    // Removing the last record leaves an empty list under the key, not an absent value.
    QCOMPARE(m_store->text(kKey), u"[]"_s);
}

void TestHearingStorage::readsListWrittenByAnotherProgram()
{
    // White space, another key order, a stale name copy and unknown keys.
    m_store->setValue(kKey, uR"([
      { "planOverview": { "planType": "リフォーム" }, "basicInfo": { "customerName": "鈴木" },
        "customerName": "古い名前", "extra": [1, 2], "createdAt": "2023-12-31T23:59:59.000001", "id": "x" },
      { "id": "y", "createdAt": "2024-01-02T03:04:05", "basicInfo": {}, "planOverview": {} } ,
      {"id":"z","createdAt":"2024-01-02T03:04:05","basicInfo":{"customerName":"}]\"[{,"},"planOverview":{}}
    ])"_s.toUtf8());
    auto loaded = loadAll();
    QVERIFY(loaded);
    const QList<SavedHearing> &list = loaded.value();
    QCOMPARE(ids(list), (QStringList{u"x"_s, u"y"_s, u"z"_s}));
    // Brackets and quotes inside a text are the text's.
    QCOMPARE(list.at(2).customerName(), u"}]\"[{,"_s);
    // The top-level customerName is only a copy. The name in basicInfo wins, so 鈴木 is expected and
    // not 古い名前.
    QCOMPARE(list.at(0).customerName(), u"鈴木"_s);
    // The fraction .000001 is one microsecond. The record y has no fraction at all and is accepted
    // too.
    QCOMPARE(list.at(0).createdAt(), LocalDateTime(QDate(2023, 12, 31), 23, 59, 59, 1));
    QVERIFY(list.at(0).planOverview() == (Json{{"planType", "リフォーム"}}));
    QCOMPARE(list.at(1).createdAt(), LocalDateTime(QDate(2024, 1, 2), 3, 4, 5));
}

// Sends a whole form through conversion, storing, parsing and conversion back, then compares it
// with the original. The values are chosen to be easy to damage: full-width digits that must not
// be normalised, a line break, a list and a nested section.
void TestHearingStorage::recordSurvivesTheStore()
{
    HearingFormData record;
    record.customerName = u"山田 太郎"_s;
    record.phone = u"０９０-１２３４-５６７８"_s;
    record.projectSite = u"横浜市青葉区"_s;
    record.wishKitchen = u"・対面キッチン\n補足: 広め"_s;
    record.wishAttachments = QStringList{u"C:/図面/plan.pdf"_s};
    record.lifestyleReflection.opening = u"休日に家族で料理をする時間"_s;
    record.lifestyleReflection.started = true;
    QVERIFY(upsert(SavedHearing::createNew(record, u"id-1"_s)));

    auto loaded = loadAll();
    QVERIFY(loaded);
    QCOMPARE(loaded.value().size(), 1);
    QCOMPARE(loaded.value().first().toFormData(), record);
}

// Rows that mix a good record with a bad one show that the list is refused as a whole, since
// keeping only the readable part would lose the rest on the next save. In the row one level past
// the limit, the list counts 1, the record 1, basicInfo 1 and the arrays 254, which makes 257
// against a limit of 256.
void TestHearingStorage::unreadableListIsNeverOverwritten_data()
{
    QTest::addColumn<QByteArray>("stored");
    const QByteArray good = storedJson(u"a"_s, u"山田"_s, u"2024-05-01T09:30:00.000"_s).toUtf8();
    QTest::newRow("not json") << QByteArray("[{\"id\":");
    QTest::newRow("empty text") << QByteArray("");
    QTest::newRow("a comma after the last") << QByteArray("[" + good + ",]");
    QTest::newRow("no comma between") << QByteArray("[" + good + " " + good + "]");
    QTest::newRow("text after the list") << QByteArray("[" + good + "] x");
    QTest::newRow("a second list") << QByteArray("[" + good + "][]");
    QTest::newRow("not closed") << QByteArray("[" + good);
    QTest::newRow("an element not closed") << QByteArray("[" + good + ",{\"id\":\"b\"]");
    QTest::newRow("object") << QByteArray("{\"a\":" + good + "}");
    QTest::newRow("element not an object") << QByteArray("[" + good + ",\"b\"]");
    QTest::newRow("no createdAt") << QByteArray("[" + good + R"(,{"id":"b","basicInfo":{},"planOverview":{}}])");
    QTest::newRow("createdAt not a date")
        << QByteArray("[" + good + R"(,{"id":"b","createdAt":"昨日","basicInfo":{},"planOverview":{}}])");
    QTest::newRow("id not a string")
        << QByteArray(R"([{"id":7,"createdAt":"2024-05-01T09:30:00.000","basicInfo":{},"planOverview":{}}])");
    QTest::newRow("section not an object")
        << QByteArray(R"([{"id":"b","createdAt":"2024-05-01T09:30:00.000","basicInfo":[],"planOverview":{}}])");
    // The list itself is the first of the 256 levels read: a record of 256
    // levels is one too many, though it would read alone.
    QTest::newRow("nested a level past the limit")
        << QByteArray("[" + good + R"(,{"id":"b","createdAt":"2024-05-01T09:30:00.000","basicInfo":{"x":)"
                      + QByteArray(254, '[') + QByteArray(254, ']') + R"(},"planOverview":{}}])");
    // Deep enough to overflow a thread's stack when copied or written back.
    QTest::newRow("nested 7,000 levels deep")
        << QByteArray("[" + good + R"(,{"id":"b","createdAt":"2024-05-01T09:30:00.000","basicInfo":{"x":)"
                      + QByteArray(7000, '[') + QByteArray(7000, ']') + R"(},"planOverview":{}}])");
}

// Saving and removing read the list first, so they must fail with the same error as loading and
// stop before they write. Seeding through setValue() is not expected to show in writeCount(),
// which is why 0 is the right number below.
void TestHearingStorage::unreadableListIsNeverOverwritten()
{
    QFETCH(QByteArray, stored);
    m_store->setValue(kKey, stored);

    const auto checkFailure = [](const StoreResultBase &result) {
        return result.failedWith<FormatError>() && result.errorMessage() == HearingStorage::kReadFailedMessage;
    };
    QVERIFY(checkFailure(loadAll()));
    QVERIFY(checkFailure(upsert(hearing(u"new"_s, u"新規"_s))));
    QVERIFY(checkFailure(remove(u"a"_s)));
    QCOMPARE(m_store->writeCount(), 0);
    QVERIFY(m_store->value(kKey) == stored);
}

// A writer that cut a text between the halves of a surrogate pair left
// "\ud842" alone in one interview: it reads as U+FFFD, and every other
// interview stays readable and is kept on the next save.
void TestHearingStorage::oneCutCharacterLeavesTheListReadable()
{
    // The raw literals keep the backslash sequences as six ASCII characters each, so the JSON
    // parser meets the escapes and not the compiler. d842 followed by dfb7 is the pair for 𠮷. The
    // three records hold the high half alone, the low half alone and the whole pair, and only the
    // last may become a character.
    const QByteArray cut = storedJson(u"a"_s, uR"(𠮷田\ud842)"_s, u"2024-05-01T09:30:00.000"_s).toUtf8();
    const QByteArray lowAlone = storedJson(u"b"_s, uR"(\udfb7田)"_s, u"2024-05-01T09:30:00.000"_s).toUtf8();
    const QByteArray whole = storedJson(u"c"_s, uR"(\ud842\udfb7田)"_s, u"2024-05-01T09:30:00.000"_s).toUtf8();
    m_store->setValue(kKey, "[" + cut + "," + lowAlone + "," + whole + "]");

    const auto loaded = loadAll();
    QVERIFY2(loaded, qPrintable(loaded.errorMessage()));
    QCOMPARE(ids(loaded.value()), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    QCOMPARE(loaded.value().at(0).customerName(), u"𠮷田\uFFFD"_s);
    QCOMPARE(loaded.value().at(1).customerName(), u"\uFFFD田"_s);
    QCOMPARE(loaded.value().at(2).customerName(), u"𠮷田"_s);
    QVERIFY(upsert(hearing(u"d"_s, u"新規"_s)));
    QCOMPARE(ids(loadAll().value()), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
}

// Saving one interview writes the others back as they were read, numbers too.
void TestHearingStorage::numbersOfOtherInterviewsKeepTheirText()
{
    // Each number would change if it went through a double or an integer: the 23-digit one loses
    // digits, 120.50 its final zero, 1E3 its spelling, and 1e400 is beyond the range of a double.
    const QString numbers =
        uR"("extra":{"big":12345678901234567890123,"area":120.50,"e":1E3,"n":-7,"f":0.25,"huge":[1e400,-2E+999]})"_s;
    QString stored = storedJson(u"a"_s, u"山田"_s, u"2024-05-01T09:30:00.000"_s);
    // Puts the extra object inside planOverview, just before its closing brace.
    stored.replace(uR"("planType":"新築")"_s, uR"("planType":"新築",)"_s + numbers);
    m_store->setValue(kKey, "[" + stored.toUtf8() + "]");

    QVERIFY(upsert(hearing(u"b"_s, u"佐藤"_s)));
    const QString after = m_store->text(kKey);
    // The new record is appended, so the old one must still stand first, byte for byte. The comma
    // after it shows that the save did add something.
    QVERIFY2(after.startsWith(u"["_s + stored + u","_s), qPrintable(after));
}

void TestHearingStorage::refusedWriteIsReported()
{
    // This save comes before writes are refused, so that remove() below has a record to take out
    // and there is earlier text to compare with.
    QVERIFY(upsert(hearing(u"a"_s, u"山田"_s)));
    const QByteArray before = *m_store->value(kKey);
    m_store->setRefuseWrites(true);

    // Both calls run, from left to right, before the first result is checked.
    for (const StoreResult<void> &result : {upsert(hearing(u"b"_s, u"佐藤"_s)), remove(u"a"_s)}) {
        QVERIFY(result.failedWith<StateError>());
        QCOMPARE(result.errorMessage(), HearingStorage::kWriteFailedMessage);
    }
    QVERIFY(m_store->value(kKey) == before);
}

void TestHearingStorage::storeErrorsArePassedOn()
{
    m_store->setFailReads(true);
    // The store's own error type must arrive unchanged and not as the FormatError used for an
    // unreadable list. A save that cannot read the list must not write either.
    QVERIFY(loadAll().failedWith<PreferencesStoreError>());
    QVERIFY(upsert(hearing(u"a"_s, u"山田"_s)).failedWith<PreferencesStoreError>());
    QCOMPARE(m_store->writeCount(), 0);
}

void TestHearingStorage::destroyedContextIsNotCalledBack()
{
    bool called = false;
    auto context = std::make_unique<QObject>();
    HearingStorage::instance().upsert(hearing(u"a"_s, u"山田"_s), context.get(),
                                      [&called](StoreResult<void>) { called = true; });
    // The callback never runs inside the call.
    QVERIFY(!called);
    // The context goes before the event loop has run, so the answer cannot have been delivered
    // yet. Waiting for the queues completes the write, and processEvents() then gives a callback
    // that was still pending its chance to run.
    context.reset();
    StoreQueues::waitUntilIdle();
    QCoreApplication::processEvents();
    QVERIFY(!called);
    // The write itself was not dropped with the page.
    QVERIFY(m_store->value(kKey));
}

void TestHearingStorage::operationsKeepCallOrderOffTheCallingThread()
{
    HearingStorage &storage = HearingStorage::instance();
    QObject context;
    QStringList answers;
    std::optional<QList<SavedHearing>> listed;
    // Makes a callback that notes the name of its operation, or "failed", so a single comparison
    // checks both order and success. The name is captured by value because the callback runs after
    // this lambda has returned.
    const auto answer = [&answers](const QString &name) {
        return [&answers, name](const StoreResult<void> &result) { answers << (result ? name : u"failed"_s); };
    };
    // Started together; each sees what the ones before it did.
    storage.upsert(hearing(u"a"_s, u"山田"_s), &context, answer(u"upsert a"_s));
    storage.upsert(hearing(u"b"_s, u"佐藤"_s), &context, answer(u"upsert b"_s));
    storage.remove(u"a"_s, &context, answer(u"remove a"_s));
    storage.loadAll(&context, [&](StoreResult<QList<SavedHearing>> result) {
        answers << u"loadAll"_s;
        listed = result.takeValue();
    });
    storage.upsert(hearing(u"c"_s, u"鈴木"_s), &context, answer(u"upsert c"_s));
    // None of the answers may arrive inside the calls. They come through the event loop, which
    // QTRY_COMPARE keeps running until all five are there.
    QVERIFY(answers.isEmpty());
    QTRY_COMPARE(answers.size(), 5);
    QCOMPARE(answers, (QStringList{u"upsert a"_s, u"upsert b"_s, u"remove a"_s, u"loadAll"_s, u"upsert c"_s}));
    // The load stands after the removal of a and before the saving of c, so only b may be listed.
    QCOMPARE(ids(*listed), QStringList{u"b"_s});
    // The reading, parsing and writing happened on the store's worker.
    QVERIFY(!m_store->wasCalledOn(QThread::currentThread()));
}

// No widgets are needed, but the callbacks need an event loop, so the test runs with a
// QCoreApplication.
QTEST_GUILESS_MAIN(TestHearingStorage)
#include "tst_hearing_storage.moc"
