/*
 * Checks how a form record is written to its two JSON sections and read back from them. Most tests
 * restore a record from JSON, either handwritten text or the output of another record, and compare
 * its fields. The handwritten sections stand for older or damaged data: missing keys, wrong types,
 * keys since replaced and wish lines that now belong elsewhere. Key names, their order and the
 * default values are fixed here too, so changing any of them in the record means changing these
 * expectations.
 */
#include "models/hearing_form_data.h"
#include "utils/errors.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

Json parse(const char *text)
{
    return Json::parse(text);
}

// Keeps the order in which the object hands out its keys, because the tests check order as well as
// presence.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys.append(QString::fromStdString(key));
    return keys;
}

// Starts from a new record, so a field that the JSON does not mention shows its default. Whatever
// applyFromSavedJson() throws passes through to the caller.
HearingFormData restored(const char *basicInfo, const char *planOverview)
{
    HearingFormData record;
    record.applyFromSavedJson(parse(basicInfo), parse(planOverview));
    return record;
}

} // namespace

class TestHearingFormData final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newRecordSections();
    void roundTripKeepsEveryField();
    void emptySectionsGiveNewRecord();
    void textFieldDefaults_data();
    void textFieldDefaults();
    void wrongTypeFails_data();
    void wrongTypeFails();
    void lists_data();
    void lists();
    void roadDirectionMigration_data();
    void roadDirectionMigration();
    void wishMigration_data();
    void wishMigration();
    void planSiteLine_data();
    void planSiteLine();
};

void TestHearingFormData::newRecordSections()
{
    // Nothing is set on this record, so the sections show the defaults exactly as they are saved.
    const HearingFormData record;
    const Json basic = record.toBasicInfoJson();
    const Json plan = record.toPlanOverviewJson();

    QCOMPARE(keysOf(basic).join(u','),
             u"customerName,entryDate,customerFurigana,phone,email,postalCode,currentAddress,projectSite,"
             "projectSiteSameAsCurrent,projectSiteMissing,spouseStatus,childBoyCount,childGirlCount,"
             "familyStructure,otherFamilyNotes"_s);
    // The counts are saved as texts, not as numbers; wrongTypeFails() has a number in this place
    // refused.
    QVERIFY(basic["childBoyCount"] == "0");
    QVERIFY(basic["childGirlCount"] == "0");
    QVERIFY(basic["projectSiteMissing"] == false);

    QCOMPARE(plan.size(), 52u);
    QCOMPARE(keysOf(plan).first(), u"lifestyleReflection"_s);
    QCOMPARE(keysOf(plan).last(), u"searchAnxieties"_s);
    QVERIFY(plan["planType"] == "新築");
    // An empty list is written as an empty array rather than null or a missing key.
    for (const char *list : {"wishAttachments", "exteriorImageAttachments", "exteriorImageComments",
                             "landRoadDirections", "landAttachments"})
        QVERIFY(plan[list] == Json::array());
    QVERIFY(plan["lifestyleReflection"] == LifestyleReflection().toJson());
    // The position is checked as well: the directions come straight after the area unit. If both
    // keys were absent, indexOf() would give -1 on the left and 0 on the right, so the check would
    // still fail.
    QCOMPARE(keysOf(plan).indexOf(u"landRoadDirections"_s), keysOf(plan).indexOf(u"landAreaUnit"_s) + 1);
}

// The values are ones that a careless round trip would lose: texts other than the defaults,
// quotes, backslashes and line breaks that JSON must escape, and a character outside the basic
// plane.
void TestHearingFormData::roundTripKeepsEveryField()
{
    HearingFormData record;
    record.customerName = u"山田 太郎"_s;
    record.phone = u"090-1234-5678"_s;
    record.projectSiteSameAsCurrent = true;
    record.childBoyCount = u"2"_s;
    record.planType = u"建替え"_s;
    record.wishKitchen = u"・対面キッチン\n補足: \"広め\" \\ /"_s;
    record.wishAttachments = {u"C:\\docs\\plan.pdf"_s};
    record.exteriorImageAttachments = {u"/a.png"_s, u"/b.png"_s};
    // As many comments as images, since restoring pads or cuts the comments to that number. The
    // empty second one must keep its place.
    record.exteriorImageComments = {u"玄関"_s, QString()};
    record.moveInTiming = u"1年以内"_s;
    record.landRoadDirections = {u"南"_s, u"東"_s};
    record.searchAnxieties = u"😀"_s;
    record.lifestyleReflection.opening = u"家族と映画を見たい"_s;

    HearingFormData copy;
    copy.applyFromSavedJson(record.toBasicInfoJson(), record.toPlanOverviewJson());
    // Compares the whole records, so a field that is saved but not restored shows up if it was
    // given a value above.
    QCOMPARE(copy, record);
}

void TestHearingFormData::emptySectionsGiveNewRecord()
{
    QCOMPARE(restored("{}", "{}"), HearingFormData());
}

void TestHearingFormData::textFieldDefaults_data()
{
    QTest::addColumn<QByteArray>("planOverview");
    QTest::addColumn<QString>("planType");
    QTest::addColumn<QString>("moveInTiming");
    QTest::newRow("absent") << QByteArray("{}") << u"新築"_s << QString();
    QTest::newRow("null") << QByteArray(R"({"planType":null})") << u"新築"_s << QString();
    // Only a missing or null value takes the default; an empty text is an answer and stays empty.
    QTest::newRow("empty text kept") << QByteArray(R"({"planType":""})") << QString() << QString();
    QTest::newRow("move-in from older key")
        << QByteArray(R"({"desiredMoveIn":"来春"})") << u"新築"_s << u"来春"_s;
    // Once the newer key is present it decides, even when empty, so a cleared answer does not come
    // back from the older key.
    QTest::newRow("move-in empty stays empty")
        << QByteArray(R"({"desiredMoveIn":"来春","moveInTiming":""})") << u"新築"_s << QString();
}

void TestHearingFormData::textFieldDefaults()
{
    QFETCH(QByteArray, planOverview);
    QFETCH(QString, planType);
    QFETCH(QString, moveInTiming);
    const HearingFormData record = restored("{}", planOverview.constData());
    QCOMPARE(record.planType, planType);
    QCOMPARE(record.moveInTiming, moveInTiming);
}

void TestHearingFormData::wrongTypeFails_data()
{
    QTest::addColumn<QByteArray>("basicInfo");
    QTest::addColumn<QByteArray>("planOverview");
    QTest::newRow("number for text") << QByteArray(R"({"childBoyCount":2})") << QByteArray("{}");
    QTest::newRow("text for boolean") << QByteArray(R"({"projectSiteMissing":"true"})") << QByteArray("{}");
    QTest::newRow("array for text") << QByteArray("{}") << QByteArray(R"({"landShape":["整形"]})");
    QTest::newRow("object for text") << QByteArray("{}") << QByteArray(R"({"searchAnxieties":{}})");
}

// Text and boolean fields are strict: a value of another type is an error and is not converted.
// The lists below are lenient instead.
void TestHearingFormData::wrongTypeFails()
{
    QFETCH(QByteArray, basicInfo);
    QFETCH(QByteArray, planOverview);
    QVERIFY_THROWS_EXCEPTION(TypeError, restored(basicInfo.constData(), planOverview.constData()));
}

void TestHearingFormData::lists_data()
{
    QTest::addColumn<QByteArray>("planOverview");
    QTest::addColumn<QStringList>("wishAttachments");
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QStringList>("comments");
    // Empty, blank and null entries go, and the number 5 is kept as the text "5".
    QTest::newRow("attachments drop blanks")
        << QByteArray(R"({"wishAttachments":["/a.pdf",""," ",null,5]})")
        << QStringList{u"/a.pdf"_s, u"5"_s} << QStringList() << QStringList();
    // Blank images stay because comments belong to images by position. Three images and one
    // comment give two empty comments at the end.
    QTest::newRow("images keep blanks, comments padded")
        << QByteArray(R"({"exteriorImageAttachments":["/a.png","","/c.png"],"exteriorImageComments":["x"]})")
        << QStringList() << QStringList{u"/a.png"_s, QString(), u"/c.png"_s}
        << QStringList{u"x"_s, QString(), QString()};
    // With two images only the first two of the five comments are kept.
    QTest::newRow("comments cut")
        << QByteArray(R"({"exteriorImageAttachments":["/a","/b"],"exteriorImageComments":["1","2","3","4","5"]})")
        << QStringList() << QStringList{u"/a"_s, u"/b"_s} << QStringList{u"1"_s, u"2"_s};
    // Unlike a text field, a list of the wrong type does not throw; it is read as empty.
    QTest::newRow("wrong types give empty lists")
        << QByteArray(R"({"wishAttachments":"x","exteriorImageAttachments":{},"exteriorImageComments":3})")
        << QStringList() << QStringList() << QStringList();
}

void TestHearingFormData::lists()
{
    QFETCH(QByteArray, planOverview);
    QFETCH(QStringList, wishAttachments);
    QFETCH(QStringList, images);
    QFETCH(QStringList, comments);
    const HearingFormData record = restored("{}", planOverview.constData());
    QCOMPARE(record.wishAttachments, wishAttachments);
    QCOMPARE(record.exteriorImageAttachments, images);
    QCOMPARE(record.exteriorImageComments, comments);
}

void TestHearingFormData::roadDirectionMigration_data()
{
    QTest::addColumn<QByteArray>("planOverview");
    QTest::addColumn<QStringList>("directions");
    QTest::newRow("single direction") << QByteArray(R"({"landDirection":"南"})") << QStringList{u"南"_s};
    // The older key could hold an answer that is no direction, and that must not end up in the
    // list.
    QTest::newRow("not a compass point") << QByteArray(R"({"landDirection":"わからない"})") << QStringList();
    // The older single direction is neither added to the list nor put in its place.
    QTest::newRow("list wins")
        << QByteArray(R"({"landDirection":"南","landRoadDirections":["北","西"]})")
        << QStringList{u"北"_s, u"西"_s};
}

void TestHearingFormData::roadDirectionMigration()
{
    QFETCH(QByteArray, planOverview);
    QFETCH(QStringList, directions);
    const HearingFormData record = restored("{}", planOverview.constData());
    QCOMPARE(record.landRoadDirections, directions);
}

void TestHearingFormData::wishMigration_data()
{
    QTest::addColumn<QString>("storage");
    QTest::addColumn<QString>("ldk");
    QTest::addColumn<QString>("kitchen");
    QTest::addColumn<QString>("expectedStorage");
    QTest::addColumn<QString>("expectedLdk");
    QTest::addColumn<QString>("expectedKitchen");

    // The line leaves the storage wishes, is reworded on the way and arrives in the kitchen
    // wishes; the other storage line stays.
    QTest::newRow("pantry moves to the kitchen")
        << u"・玄関収納を広くしたい\n・パントリーがほしい"_s << QString() << QString()
        << u"・玄関収納を広くしたい"_s << QString() << u"・パントリー・食品庫がほしい"_s;
    // The renamed line keeps its position between the others instead of being moved to the end.
    QTest::newRow("old pantry line renamed in place")
        << QString() << QString() << u"・対面キッチン\n・パントリーがほしい\n補足: 広め"_s
        << QString() << QString() << u"・対面キッチン\n・パントリー・食品庫がほしい\n補足: 広め"_s;
    // The line is already in the kitchen in its new wording, so it is only removed from storage
    // and not added a second time.
    QTest::newRow("pantry already in the kitchen")
        << u"・パントリーがほしい"_s << QString() << u"・パントリー・食品庫がほしい"_s
        << QString() << QString() << u"・パントリー・食品庫がほしい"_s;
    // A moved line goes after what the kitchen already holds, here a free note.
    QTest::newRow("independent kitchen moves")
        << QString() << u"・独立型キッチンにしたい"_s << u"補足: 明るく"_s
        << QString() << QString() << u"補足: 明るく\n・独立型キッチンにしたい"_s;
    // The order of the two moves shows in the result: the pantry line comes first, then the
    // independent kitchen.
    QTest::newRow("both, in order")
        << u"・パントリーがほしい"_s << u"・吹抜けがほしい\n・独立型キッチンにしたい"_s << QString()
        << QString() << u"・吹抜けがほしい"_s
        << u"・パントリー・食品庫がほしい\n・独立型キッチンにしたい"_s;
}

void TestHearingFormData::wishMigration()
{
    QFETCH(QString, storage);
    QFETCH(QString, ldk);
    QFETCH(QString, kitchen);
    // Builds the old data by saving a record with the old lines in it. Setting the fields migrates
    // nothing; that happens when the JSON is applied.
    HearingFormData source;
    source.wishStorage = storage;
    source.wishLdk = ldk;
    source.wishKitchen = kitchen;

    HearingFormData record;
    record.applyFromSavedJson(source.toBasicInfoJson(), source.toPlanOverviewJson());
    // QTEST compares with the column of that name in the current row, so the expected texts need
    // no QFETCH.
    QTEST(record.wishStorage, "expectedStorage");
    QTEST(record.wishLdk, "expectedLdk");
    QTEST(record.wishKitchen, "expectedKitchen");

    // Restoring the migrated record again changes nothing.
    HearingFormData again;
    again.applyFromSavedJson(record.toBasicInfoJson(), record.toPlanOverviewJson());
    QCOMPARE(again, record);
}

void TestHearingFormData::planSiteLine_data()
{
    QTest::addColumn<bool>("missing");
    QTest::addColumn<bool>("same");
    QTest::addColumn<QString>("expected");
    // Both flags are set here, and the missing site must win: the result is empty although an
    // address is known.
    QTest::newRow("missing wins") << true << true << QString();
    QTest::newRow("same as current") << false << true << u"東京都港区"_s;
    QTest::newRow("own site") << false << false << u"横浜市"_s;
}

void TestHearingFormData::planSiteLine()
{
    QFETCH(bool, missing);
    QFETCH(bool, same);
    HearingFormData record;
    record.projectSiteMissing = missing;
    record.projectSiteSameAsCurrent = same;
    // The address is wrapped in an ideographic space and a plain one, the site in a space and a
    // line break; the expected texts have none of them, so both must be trimmed.
    record.currentAddress = u"\u3000東京都港区 "_s;
    record.projectSite = u" 横浜市\n"_s;
    QTEST(record.planSiteLineForLandLocation(), "expected");
}

// The record needs no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestHearingFormData)
#include "tst_hearing_form_data.moc"
