/*
 * Checks that a finished hearing and a draft survive the trip from form data to JSON and back, and
 * that malformed JSON is turned away. The path under test runs from HearingFormData through
 * createNew or the draft constructor to toJson, then fromJson and toFormData, where the result is
 * compared with the starting record. The two models differ in strictness: a saved hearing without
 * a usable id or createdAt is rejected, while a draft fills in a missing key, step or time.
 * Table-driven tests build their own objects for each row, so no state passes between them.
 */
#include "models/draft_hearing.h"
#include "models/saved_hearing.h"
#include "support/fake_clock.h"
#include "utils/errors.h"
#include "utils/json.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestSavedHearing final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jsonFormAndRoundTrip();
    // Qt Test pairs these slots by name: the one ending in _data fills a table, then its partner
    // runs once per row and reads the columns with QFETCH. Renaming one without the other leaves
    // the test without its columns.
    void textsComeBackExactly_data();
    void textsComeBackExactly();
    void display_data();
    void display();
    void getterTypeError();
    void savedRejects_data();
    void savedRejects();
    void draftDefaults();
    void draftRoundTrip();
    void draftRejects_data();
    void draftRejects();
    void sectionsAreCopies();
};

void TestSavedHearing::jsonFormAndRoundTrip()
{
    HearingFormData record;
    record.customerName = u"山田 太郎"_s;
    record.projectSite = u"横浜市"_s;
    // The last argument is microseconds. All six digits must reach the text, because the
    // comparison of createdAt after reading would fail if they were cut to milliseconds.
    const LocalDateTime at(QDate(2026, 3, 7), 9, 5, 1, 123456);
    const SavedHearing saved = SavedHearing::createNew(record, u"id-1"_s, at);

    const Json json = saved.toJson();
    QStringList keys;
    for (const auto &[key, value] : json.items())
        keys.append(QString::fromStdString(key));
    // The comparison depends on order, so the JSON type has to keep keys as inserted; sorted keys
    // would put basicInfo first. It also guards the lookups below: json is const and cannot add an
    // absent key, and a failed QCOMPARE leaves the test before they run.
    QCOMPARE(keys, (QStringList{u"id"_s, u"createdAt"_s, u"customerName"_s, u"projectSite"_s,
                                u"basicInfo"_s, u"planOverview"_s}));
    QVERIFY(json["createdAt"] == "2026-03-07T09:05:01.123456");
    QVERIFY(json["customerName"] == "山田 太郎");

    // Going through dump and parse tests the text form, not just the tree held in memory.
    const SavedHearing back = SavedHearing::fromJson(Json::parse(json.dump()));
    QCOMPARE(back.id(), u"id-1"_s);
    QCOMPARE(back.createdAt(), at);
    QVERIFY(back.basicInfo() == saved.basicInfo());
    QVERIFY(back.planOverview() == saved.planOverview());
    QCOMPARE(back.toFormData(), record);
}

// U+FEFF is invisible, so a reader that strips it at the start or anywhere else would go unnoticed
// on screen. The last row needs surrogate pairs in UTF-16 and ends in a variation selector, which
// must stay attached to its character.
void TestSavedHearing::textsComeBackExactly_data()
{
    QTest::addColumn<QString>("text");
    // Pasted from some programs, a text begins with a byte-order mark.
    QTest::newRow("leading U+FEFF") << u"\uFEFF山田 太郎"_s;
    QTest::newRow("two of them") << u"\uFEFF\uFEFF休日は庭で"_s;
    QTest::newRow("U+FEFF alone") << u"\uFEFF"_s;
    QTest::newRow("in the middle") << u"山田\uFEFF太郎"_s;
    QTest::newRow("beyond the BMP") << u"𠮷田 𩸽 葛\U000E0100"_s;
}

// What is stored comes back character for character, and a story kept with
// it does not turn stale by being stored and read.
void TestSavedHearing::textsComeBackExactly()
{
    QFETCH(QString, text);
    HearingFormData record;
    record.customerName = text;
    record.lifestyleReflection.started = true;
    record.lifestyleReflection.opening = text;
    // The story is made after the answers are set, so it starts out matching them. The same text
    // goes into opening, which ties the staleness check after reading to the characters under
    // test.
    record.lifestyleReflection.ensureStory();
    QVERIFY(!record.lifestyleReflection.isStale());
    const SavedHearing saved = SavedHearing::createNew(record, u"id-1"_s, LocalDateTime(QDate(2026, 3, 7), 9, 5));

    const std::string stored = JsonUtil::dump(saved.toJson());
    const SavedHearing back = SavedHearing::fromJson(JsonUtil::parse(stored, u"unreadable"_s));
    const HearingFormData read = back.toFormData();
    QCOMPARE(read.customerName, text);
    QCOMPARE(read.lifestyleReflection.opening, text);
    QVERIFY(!read.lifestyleReflection.isStale());
    // Writing what was read must give the same bytes, so repeated loading and saving does not
    // slowly change a record.
    QCOMPARE(JsonUtil::dump(back.toJson()), stored);
}

// Blank counts as not filled in, and that includes the full-width space U+3000. Values are trimmed
// before display: " 港区 " ends up as 港区 inside the brackets. A null site is treated like an absent
// one, unlike a value of the wrong type, which getterTypeError covers.
void TestSavedHearing::display_data()
{
    QTest::addColumn<QByteArray>("basicInfo");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("site");
    QTest::newRow("missing site") << QByteArray(R"({"projectSiteMissing":true,"projectSite":"なし"})")
                                  << u"お名前未入力"_s << u"なし"_s;
    QTest::newRow("same, no address") << QByteArray(R"({"projectSiteSameAsCurrent":true})")
                                      << u"お名前未入力"_s << u"現住所と同じ"_s;
    QTest::newRow("same with address")
        << QByteArray(R"({"projectSiteSameAsCurrent":true,"currentAddress":" 港区 ","customerName":" 山田 "})")
        << u"山田"_s << u"現住所と同じ（港区）"_s;
    QTest::newRow("own site, blank name") << QByteArray(R"({"projectSite":" 横浜市 ","customerName":"\u3000 "})")
                                          << u"お名前未入力"_s << u"横浜市"_s;
    QTest::newRow("nothing") << QByteArray(R"({"projectSite":null})") << u"お名前未入力"_s << u"計画地未入力"_s;
}

void TestSavedHearing::display()
{
    QFETCH(QByteArray, basicInfo);
    // The sections are handed over as raw JSON, which allows shapes that a filled-in form would
    // not produce.
    const SavedHearing saved(u"x"_s, LocalDateTime(QDate(2026, 1, 1), 0, 0),
                             Json::parse(basicInfo.constData()), Json::object());
    QTEST(saved.displayCustomerName(), "name");
    QTEST(saved.displayProjectSite(), "site");
}

void TestSavedHearing::getterTypeError()
{
    // Construction stands outside the throwing check on purpose: a number in place of the name is
    // accepted here and raises TypeError when the getter reads it.
    const SavedHearing saved(u"x"_s, LocalDateTime(QDate(2026, 1, 1), 0, 0),
                             Json::parse(R"({"customerName":5})"), Json::object());
    QVERIFY_THROWS_EXCEPTION(TypeError, saved.displayCustomerName());
}

void TestSavedHearing::savedRejects_data()
{
    QTest::addColumn<QByteArray>("json");
    // A valid tail shared by the rows about id and createdAt, so that the field in front of it is
    // the sole reason for rejection. Those rows open the object and end in a comma; the appended
    // brace closes it.
    const char *sections = R"("basicInfo":{},"planOverview":{})";
    QTest::newRow("not an object") << QByteArray("[]");
    QTest::newRow("no id") << (QByteArray(R"({"createdAt":"2026-01-01T00:00:00.000",)") + sections + '}');
    QTest::newRow("numeric id") << (QByteArray(R"({"id":1,"createdAt":"2026-01-01T00:00:00.000",)") + sections + '}');
    QTest::newRow("createdAt not a date") << (QByteArray(R"({"id":"a","createdAt":"昨日",)") + sections + '}');
    QTest::newRow("createdAt missing") << (QByteArray(R"({"id":"a",)") + sections + '}');
    QTest::newRow("section not an object")
        << QByteArray(R"({"id":"a","createdAt":"2026-01-01T00:00:00.000","basicInfo":[],"planOverview":{}})");
    QTest::newRow("section missing") << QByteArray(R"({"id":"a","createdAt":"2026-01-01T00:00:00.000","basicInfo":{}})");
}

void TestSavedHearing::savedRejects()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(AppError, SavedHearing::fromJson(Json::parse(json.constData())));
}

void TestSavedHearing::draftDefaults()
{
    const LocalDateTime now(QDate(2026, 12, 15), 10, 30, 0, 5);
    // The clock is not passed to fromJson; it takes effect by existing, so it must be declared
    // before the first draft is read and stay in scope until the last. The 5 microseconds in now
    // make a match with real time by chance implausible.
    FakeClock clock(now);
    const DraftHearing draft = DraftHearing::fromJson(Json::parse(R"({"basicInfo":{},"planOverview":{}})"));
    QCOMPARE(draft.phoneKey(), QString());
    QCOMPARE(draft.step(), u"basic_info"_s);
    QCOMPARE(draft.updatedAt(), now);

    // Text that is not a date falls back to the current time in a draft, whereas a saved hearing
    // with such a createdAt is rejected.
    const DraftHearing garbled = DraftHearing::fromJson(
        Json::parse(R"({"updatedAt":"not a date","basicInfo":{},"planOverview":{}})"));
    QCOMPARE(garbled.updatedAt(), now);
}

void TestSavedHearing::draftRoundTrip()
{
    HearingFormData record;
    record.phone = u"090-1234-5678"_s;
    // The key is given separately from the phone in the record: digits alone here, hyphens there.
    // Both must come back as they were.
    const DraftHearing draft(u"09012345678"_s, u"plan_overview"_s, record.toBasicInfoJson(),
                             record.toPlanOverviewJson(), LocalDateTime(QDate(2026, 3, 7), 9, 5, 1, 1000));
    const Json json = draft.toJson();
    QStringList keys;
    for (const auto &[key, value] : json.items())
        keys.append(QString::fromStdString(key));
    QCOMPARE(keys, (QStringList{u"phoneKey"_s, u"step"_s, u"basicInfo"_s, u"planOverview"_s, u"updatedAt"_s}));
    // 1000 microseconds are one whole millisecond, so three decimals are written: .001. A finer
    // value such as 123456 gets six.
    QVERIFY(json["updatedAt"] == "2026-03-07T09:05:01.001");

    const DraftHearing back = DraftHearing::fromJson(json);
    QVERIFY(back.toJson() == json);
    QCOMPARE(back.toFormData(), record);
}

// Leaving out phoneKey, step or updatedAt is allowed, but giving one as a number is not. Both
// sections are required as objects, and the text "{}" is not parsed into one.
void TestSavedHearing::draftRejects_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("numeric phone key") << QByteArray(R"({"phoneKey":90,"basicInfo":{},"planOverview":{}})");
    QTest::newRow("numeric step") << QByteArray(R"({"step":1,"basicInfo":{},"planOverview":{}})");
    QTest::newRow("numeric updatedAt") << QByteArray(R"({"updatedAt":1,"basicInfo":{},"planOverview":{}})");
    QTest::newRow("section missing") << QByteArray(R"({"basicInfo":{}})");
    QTest::newRow("section a string") << QByteArray(R"({"basicInfo":{},"planOverview":"{}"})");
}

void TestSavedHearing::draftRejects()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(TypeError, DraftHearing::fromJson(Json::parse(json.constData())));
}

void TestSavedHearing::sectionsAreCopies()
{
    HearingFormData record;
    record.customerName = u"前"_s;
    const SavedHearing saved = SavedHearing::createNew(record, u"id"_s);
    // Changing the form after createNew must not reach the saved hearing, which took its values at
    // the time of the call.
    record.customerName = u"後"_s;
    QCOMPARE(saved.customerName(), u"前"_s);
}

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSavedHearing)
#include "tst_saved_hearing.moc"
