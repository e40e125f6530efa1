/*
 * Checks the value logic behind the interview pages with no window open: records go in, form
 * values and written records come out. The usual path is to fill a HearingFormData, load it with a
 * form's fromRecord, change the form as a user would, call writeTo and compare the record. Form
 * edits stay out of the record until a write, so tests can compare the state before and after.
 * Table-driven tests are pairs of slots: Qt Test calls the _data slot to build the rows, then runs
 * the test once per row. A fake clock shared through the test object fixes the day that the basic
 * info page stores. Expected labels are compared character by character, so rewording one in the
 * forms means changing it here too.
 */
#include "interview/basic_info_form.h"
#include "interview/land_area_input.h"
#include "interview/land_condition_form.h"
#include "interview/land_search_form.h"
#include "interview/plan_overview_form.h"
#include "models/hearing_form_data.h"
#include "models/interview_step.h"
#include "support/fake_clock.h"
#include "utils/file_path.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The rules of the interview pages, on their form values alone.
class TestInterviewForms final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds a table by name: the slot's name plus _data. Rename both together, or the test
    // runs without its rows and its QFETCH calls fail. A _data slot is not run as a test of its
    // own.
    void stepTable_data();
    void stepTable();
    void filePaths_data();
    void filePaths();

    void basicInfoReadsAndWrites();
    void basicInfoUnknownChoices_data();
    void basicInfoUnknownChoices();
    void basicInfoSiteSwitches_data();
    void basicInfoSiteSwitches();
    void basicInfoSiteWritten_data();
    void basicInfoSiteWritten();

    void planTypeIsAdopted_data();
    void planTypeIsAdopted();
    void planLegacyChoices_data();
    void planLegacyChoices();
    void planEarlierMoveInLine_data();
    void planEarlierMoveInLine();
    void planWritesInOrder();
    void planPicksReachOneField_data();
    void planPicksReachOneField();
    void planNextPage_data();
    void planNextPage();

    void landAreaUnit_data();
    void landAreaUnit();
    void landAreaPattern_data();
    void landAreaPattern();
    void landLocationFromSite_data();
    void landLocationFromSite();
    void roadDirections_data();
    void roadDirections();
    void surveyRequest_data();
    void surveyRequest();
    void attachmentsOncePerPath();
    void landPagesClearEachOther();

private:
    // Made with the test object and kept until it is destroyed. basicInfoReadsAndWrites depends on
    // this day: writing the form must turn entryDate into 2025/03/07.
    std::unique_ptr<FakeClock> m_clock = std::make_unique<FakeClock>(LocalDateTime(QDate(2025, 3, 7), 10, 15));
};

void TestInterviewForms::stepTable_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("label");
    // An int rather than the enum, so that one column can hold a page or -1, which stands for an
    // id that find() does not know.
    QTest::addColumn<int>("page");
    using Page = InterviewStep::Page;
    QTest::newRow("basic") << u"basic_info"_s << u"基本情報"_s << int(Page::BasicInfo);
    QTest::newRow("plan") << u"plan_overview"_s << u"計画概要"_s << int(Page::PlanOverview);
    QTest::newRow("search") << u"land_search"_s << u"土地探し希望"_s << int(Page::LandSearch);
    QTest::newRow("condition") << u"land_condition"_s << u"土地条件"_s << int(Page::LandCondition);
    QTest::newRow("wishes") << u"hearing_request"_s << u"ポラニカ"_s << int(Page::HearingRequest);
    QTest::newRow("confirmation") << u"confirmation"_s << u"仮確認"_s << int(Page::Confirmation);
    // This id has a page but gets the same fallback label as an unknown one. The label therefore
    // cannot tell whether a step exists; the result of find() can.
    QTest::newRow("lifestyle stage has no label") << u"lifestyle"_s << u"入力途中"_s << int(Page::Lifestyle);
    QTest::newRow("unknown") << u"step9"_s << u"入力途中"_s << -1;
    QTest::newRow("empty") << QString() << u"入力途中"_s << -1;
}

void TestInterviewForms::stepTable()
{
    QFETCH(QString, id);
    QFETCH(QString, label);
    QFETCH(int, page);
    QCOMPARE(InterviewSteps::labelFor(id), label);
    const InterviewStep *step = InterviewSteps::find(id);
    // find() returns null for an id it does not know, so the pointer is tested before the page is
    // read.
    QCOMPARE(step ? int(step->page) : -1, page);
}

void TestInterviewForms::filePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("basename");
    QTest::addColumn<QString>("dirname");
    // The directory comes back with forward slashes even when the path came in with backslashes.
    QTest::newRow("windows") << uR"(C:\Users\a\plot.pdf)"_s << u"plot.pdf"_s << u"C:/Users/a"_s;
    QTest::newRow("posix") << u"/home/a/図面.png"_s << u"図面.png"_s << u"/home/a"_s;
    QTest::newRow("mixed") << uR"(D:\資料/謄本.jpg)"_s << u"謄本.jpg"_s << u"D:/資料"_s;
    // With nothing to cut at, both functions hand back the whole path; dirname gives neither an
    // empty string nor a dot.
    QTest::newRow("no separator") << u"plot.pdf"_s << u"plot.pdf"_s << u"plot.pdf"_s;
    // Nothing follows the last separator, so basename falls back to the whole path, slashes
    // converted, while dirname still cuts there: C:/Users/ against C:/Users.
    QTest::newRow("ends in a separator") << uR"(C:\Users\)"_s << u"C:/Users/"_s << u"C:/Users"_s;
    // The only separator is the first character. Cutting there would leave an empty directory, and
    // the whole path is expected instead.
    QTest::newRow("root file") << u"/plot.pdf"_s << u"plot.pdf"_s << u"/plot.pdf"_s;
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestInterviewForms::filePaths()
{
    QFETCH(QString, path);
    QFETCH(QString, basename);
    QFETCH(QString, dirname);
    QCOMPARE(FilePath::basename(path), basename);
    QCOMPARE(FilePath::dirname(path), dirname);
}

// Loading keeps the stored text as it is, spaces included; trimming belongs to writeTo. Trimming
// on load would break the first comparison.
void TestInterviewForms::basicInfoReadsAndWrites()
{
    HearingFormData record;
    // Begins with a full-width space (U+3000) and ends with an ordinary one. Both must go on
    // writing, while the space between the two names stays.
    record.customerName = u"　山田 太郎 "_s;
    record.phone = u" 090-1234-5678"_s;
    record.currentAddress = u" 横浜市青葉区 "_s;
    record.projectSite = u"町田市"_s;
    record.spouseStatus = u"あり"_s;
    record.childBoyCount = u"1"_s;
    record.otherFamilyNotes = u"犬\n"_s;
    // An old day, so that the later check proves writeTo replaced it with the clock's day and did
    // not keep the stored one.
    record.entryDate = u"2020/01/01"_s;
    BasicInfoForm form = BasicInfoForm::fromRecord(record);
    QCOMPARE(form.customerName, record.customerName); // shown as stored
    QCOMPARE(form.siteRow(), BasicInfoForm::SiteRow::Field);

    form.writeTo(record);
    QCOMPARE(record.entryDate, u"2025/03/07"_s);
    QCOMPARE(record.customerName, u"山田 太郎"_s);
    QCOMPARE(record.phone, u"090-1234-5678"_s);
    QCOMPARE(record.projectSite, u"町田市"_s);
    // The record had no count of girls, yet the text says 0: an empty count reads as zero. The
    // line is built from the single answers, not typed by the user.
    QCOMPARE(record.familyStructure, u"配偶者: あり / 子ども: 男1人・女0人"_s);
    QCOMPARE(record.otherFamilyNotes, u"犬"_s);
    // Writing is the page's whole copy: the same form gives the same record.
    HearingFormData again = record;
    BasicInfoForm::fromRecord(again).writeTo(again);
    // Compares whole records, so this also notices a field of another page that the second write
    // disturbed. It holds because the values are already trimmed and the clock has not moved.
    QCOMPARE(again, record);
}

// The first two columns are what the record holds, the next two what the form makes of it. The
// family text follows the form's values, not the stored ones.
void TestInterviewForms::basicInfoUnknownChoices_data()
{
    QTest::addColumn<QString>("spouse");
    QTest::addColumn<QString>("boys");
    QTest::addColumn<QString>("shownSpouse");
    QTest::addColumn<QString>("shownBoys");
    QTest::addColumn<QString>("family");
    QTest::newRow("known") << u"なし"_s << u"5"_s << u"なし"_s << u"5"_s << u"配偶者: なし / 子ども: 男5人・女0人"_s;
    // An answer outside the choices becomes empty for the spouse, which the family text spells
    // 未選択, but becomes 0 for a count.
    QTest::newRow("unknown spouse") << u"未婚"_s << u"0"_s << QString() << u"0"_s
                                    << u"配偶者: 未選択 / 子ども: 男0人・女0人"_s;
    // Five is still a choice and six is not. It falls back to 0, not to the nearest choice.
    QTest::newRow("count six") << u""_s << u"6"_s << QString() << u"0"_s << u"配偶者: 未選択 / 子ども: 男0人・女0人"_s;
    QTest::newRow("count empty") << u""_s << u""_s << QString() << u"0"_s
                                 << u"配偶者: 未選択 / 子ども: 男0人・女0人"_s;
    // Values written differently are not the choices' values either.
    QTest::newRow("spouse with a space") << u" あり"_s << u"1"_s << QString() << u"1"_s
                                         << u"配偶者: 未選択 / 子ども: 男1人・女0人"_s;
    QTest::newRow("count with a leading zero") << u"あり"_s << u"01"_s << u"あり"_s << u"0"_s
                                               << u"配偶者: あり / 子ども: 男0人・女0人"_s;
    // A reader would take this as 2, but choices are matched by their exact text, so it counts as
    // unknown and gives 0.
    QTest::newRow("full-width count") << u"あり"_s << u"２"_s << u"あり"_s << u"0"_s
                                      << u"配偶者: あり / 子ども: 男0人・女0人"_s;
}

void TestInterviewForms::basicInfoUnknownChoices()
{
    QFETCH(QString, spouse);
    QFETCH(QString, boys);
    QFETCH(QString, shownSpouse);
    QFETCH(QString, shownBoys);
    QFETCH(QString, family);
    HearingFormData record;
    record.spouseStatus = spouse;
    record.childBoyCount = boys;
    const BasicInfoForm form = BasicInfoForm::fromRecord(record);
    QCOMPARE(form.spouseStatus, shownSpouse);
    QCOMPARE(form.childBoyCount, shownBoys);
    // Called directly to check the wording without writing a record; basicInfoReadsAndWrites
    // covers the same text once it is stored in familyStructure.
    QCOMPARE(form._buildFamilyStructure(), family);
}

// The first two columns are the switches as stored, then comes one click, then what writing must
// leave. An empty action means the page is opened and written untouched.
void TestInterviewForms::basicInfoSiteSwitches_data()
{
    QTest::addColumn<bool>("sameStored");
    QTest::addColumn<bool>("missingStored");
    QTest::addColumn<QString>("action"); // same+, same-, missing+, missing-, or nothing
    QTest::addColumn<QString>("storedSite");
    QTest::addColumn<bool>("storedSame");
    QTest::addColumn<bool>("storedMissing");
    QTest::addColumn<QString>("note");

    const QString same = u"計画地は「現住所と同じ」として扱います"_s;
    const QString none = u"計画地は「なし」として扱います"_s;
    QTest::newRow("typed site") << false << false << QString() << u"町田市"_s << false << false << QString();
    // The typed 町田市 gives way to the current address set up in the test, so the record stores 横浜市
    // as the site along with the flag.
    QTest::newRow("same as current") << false << false << u"same+"_s << u"横浜市"_s << true << false << same;
    QTest::newRow("missing") << false << false << u"missing+"_s << u"なし"_s << false << true << none;
    // The two switches exclude each other: turning this one on must also turn the stored one off,
    // or the record would keep both flags.
    QTest::newRow("missing after same") << true << false << u"missing+"_s << u"なし"_s << false << true << none;
    // No click here, so loading and writing alone must settle the contradiction and leave one
    // flag.
    QTest::newRow("both stored: なし wins") << true << true << QString() << u"なし"_s << false << true << none;
    QTest::newRow("unchecking clears nothing back") << false << true << u"missing-"_s << QString() << false
                                                    << false << QString();
}

void TestInterviewForms::basicInfoSiteSwitches()
{
    QFETCH(bool, sameStored);
    QFETCH(bool, missingStored);
    QFETCH(QString, action);
    QFETCH(QString, storedSite);
    QFETCH(bool, storedSame);
    QFETCH(bool, storedMissing);
    QFETCH(QString, note);
    HearingFormData record;
    record.currentAddress = u"横浜市"_s;
    // A site marked missing is stored with the text なし besides its flag, as the written rows show,
    // so the starting record has the same shape.
    record.projectSite = missingStored ? u"なし"_s : u"町田市"_s;
    record.projectSiteSameAsCurrent = sameStored;
    record.projectSiteMissing = missingStored;
    BasicInfoForm form = BasicInfoForm::fromRecord(record);
    if (action == u"same+")
        form.setSameAsCurrentAddress(true);
    else if (action == u"missing+")
        form.setProjectSiteMissing(true);
    else if (action == u"missing-")
        form.setProjectSiteMissing(false);
    // Read before writeTo, so the note has to come from the form's present switches and not from
    // the record.
    QCOMPARE(form.siteNote(), note);
    // Checking a switch clears the site field; unchecking does not restore it.
    if (action.endsWith(u'+'))
        QCOMPARE(form.projectSite, QString());
    form.writeTo(record);
    // For missing- the storedSite column is not used: the expected site is なし, the text already in
    // the record, with both flags off.
    QCOMPARE(record.projectSite, action == u"missing-" ? u"なし"_s : storedSite);
    QCOMPARE(record.projectSiteSameAsCurrent, storedSame);
    QCOMPARE(record.projectSiteMissing, storedMissing);
}

void TestInterviewForms::basicInfoSiteWritten_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("switchOn"); // "same", "missing" or none
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("storedSame");
    QTest::addColumn<bool>("storedMissing");

    QTest::newRow("typed site, trimmed") << u"港区"_s << u"　横浜市青葉区 "_s << QString() << u"横浜市青葉区"_s
                                         << false << false;
    QTest::newRow("no site typed") << u"港区"_s << QString() << QString() << QString() << false << false;
    // The site is a copy of the address after trimming. The spaces at both ends, one of them
    // full-width, must not reach projectSite.
    QTest::newRow("same as the trimmed address") << u" 東京都港区\u3000"_s << QString() << u"same"_s
                                                 << u"東京都港区"_s << true << false;
    // The flag is stored even though there is no address to copy, so an empty projectSite can go
    // together with a switch that is on.
    QTest::newRow("same as an empty address") << QString() << QString() << u"same"_s << QString() << true << false;
    QTest::newRow("missing") << u"港区"_s << QString() << u"missing"_s << u"なし"_s << false << true;
}

void TestInterviewForms::basicInfoSiteWritten()
{
    QFETCH(QString, address);
    QFETCH(QString, site);
    QFETCH(QString, switchOn);
    HearingFormData record;
    // Left over from an earlier visit. Without it, the rows that expect an empty site would pass
    // even if writeTo stored nothing.
    record.projectSite = u"古い計画地"_s;
    BasicInfoForm form = BasicInfoForm::fromRecord(record);
    form.currentAddress = address;
    form.projectSite = site;
    if (switchOn == u"same")
        form.setSameAsCurrentAddress(true);
    else if (switchOn == u"missing")
        form.setProjectSiteMissing(true);
    form.writeTo(record);
    // QTEST fetches the expected value by column name, which is why these three columns have no
    // QFETCH above.
    QTEST(record.projectSite, "stored");
    QTEST(record.projectSiteSameAsCurrent, "storedSame");
    QTEST(record.projectSiteMissing, "storedMissing");
}

void TestInterviewForms::planTypeIsAdopted_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("changed");
    QTest::newRow("known") << u"リフォーム"_s << u"リフォーム"_s << false;
    QTest::newRow("empty") << QString() << u"新築"_s << true;
    // A stored type outside the choices is replaced and not kept as an extra entry, unlike an
    // unknown number of floors in planLegacyChoices.
    QTest::newRow("unknown") << u"増築"_s << u"新築"_s << true;
}

void TestInterviewForms::planTypeIsAdopted()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(bool, changed);
    HearingFormData record;
    record.planType = stored;
    // Edits the record itself and returns whether it had to. It must run first: the next two
    // checks read the record it has already put right.
    QCOMPARE(PlanOverviewForm::adoptPlanType(record), changed);
    QCOMPARE(record.planType, shown);
    QCOMPARE(PlanOverviewForm::fromRecord(record).planType, shown);
}

void TestInterviewForms::planLegacyChoices_data()
{
    QTest::addColumn<QString>("floors");
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("floorEntries");
    QTest::addColumn<QString>("lastFloorText");
    QTest::addColumn<QString>("shownArea");
    // A known answer, like an empty one, adds no entry: the list has its six choices and ends with
    // the open-ended one.
    QTest::newRow("known") << u"平屋"_s << u"未定"_s << 6 << u"特に決めていない・提案してほしい"_s << u"未定"_s;
    QTest::newRow("empty") << QString() << QString() << 6 << u"特に決めていない・提案してほしい"_s << QString();
    // The two fields treat an old answer differently. Floors keep it as a seventh entry at the
    // end, marked 以前の回答, while an old area is shown as nothing chosen.
    QTest::newRow("older answers") << u"2階"_s << u"30坪"_s << 7 << u"以前の回答：2階"_s << QString();
}

void TestInterviewForms::planLegacyChoices()
{
    QFETCH(QString, floors);
    QFETCH(QString, area);
    QFETCH(int, floorEntries);
    QFETCH(QString, lastFloorText);
    QFETCH(QString, shownArea);
    HearingFormData record;
    record.desiredFloors = floors;
    record.desiredArea = area;
    PlanOverviewForm form = PlanOverviewForm::fromRecord(record);
    QCOMPARE(form.shownFloorChoices().size(), floorEntries);
    QCOMPARE(form.shownFloorChoices().last().text, lastFloorText);
    QCOMPARE(form.area, shownArea);
    // Another pick drops the extra entry.
    form.floors = u"平屋"_s;
    // The list depends on the answer held at the time of the call. With 平屋 chosen there is no old
    // answer to show, so the count goes from 7 back to 6 in the last row.
    QCOMPARE(form.shownFloorChoices().size(), 6);
}

// The move-in answer lives in two record fields, desiredMoveIn (older) and moveInTiming (newer).
// When they disagree, the newer one is shown and the older one is saved as a line in the schedule
// note.
void TestInterviewForms::planEarlierMoveInLine_data()
{
    QTest::addColumn<QString>("older");
    QTest::addColumn<QString>("newer");
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("shownMoveIn");
    QTest::newRow("older free answer")
        << u"来年春"_s << u"できるだけ早く"_s << u"仕事の都合"_s
        << u"仕事の都合\n以前の入居時期の回答: 来年春"_s << u"できるだけ早く"_s;
    // The older answer is trimmed before it goes into the line, and an empty note gets no leading
    // line break.
    QTest::newRow("no note yet") << u" 来年春 "_s << u"できるだけ早く"_s << QString()
                                 << u"以前の入居時期の回答: 来年春"_s << u"できるだけ早く"_s;
    // Loading has to look for the line in the note first; otherwise each opening of such a record
    // would add it again.
    QTest::newRow("already noted") << u"来年春"_s << u"できるだけ早く"_s << u"以前の入居時期の回答: 来年春"_s
                                   << u"以前の入居時期の回答: 来年春"_s << u"できるだけ早く"_s;
    QTest::newRow("same answers") << u"できるだけ早く"_s << u"できるだけ早く"_s << QString() << QString()
                                  << u"できるだけ早く"_s;
    // Nothing competes with the older answer here, so it is shown as the choice and needs no line
    // in the note.
    QTest::newRow("only the older field") << u"来年春"_s << QString() << QString() << QString() << u"来年春"_s;
}

void TestInterviewForms::planEarlierMoveInLine()
{
    QFETCH(QString, older);
    QFETCH(QString, newer);
    QFETCH(QString, schedule);
    QFETCH(QString, note);
    QFETCH(QString, shownMoveIn);
    HearingFormData record;
    record.desiredMoveIn = older;
    record.moveInTiming = newer;
    record.wishSchedule = schedule;
    PlanOverviewForm form = PlanOverviewForm::fromRecord(record);
    QCOMPARE(form.scheduleNote, note);
    QCOMPARE(form.moveIn, shownMoveIn);
    // Written and read again, the line is not added a second time.
    form.writeTo(record);
    // writeTo puts the shown answer into both fields. In the first row 来年春 is then gone from
    // desiredMoveIn and survives in the note alone, so the second load finds no disagreement to
    // record.
    QCOMPARE(PlanOverviewForm::fromRecord(record).scheduleNote, note);
    QCOMPARE(record.desiredMoveIn, shownMoveIn);
    QCOMPARE(record.moveInTiming, shownMoveIn);
}

void TestInterviewForms::planWritesInOrder()
{
    HearingFormData record;
    // Not the wording that writeTo stores, yet it must switch the box on, so reading cannot ask
    // for an exact match. The next write replaces it with the current wording.
    record.wishScheduleConditions = u"・入学前に子どもの入学時期に合わせたいです"_s;
    PlanOverviewForm form = PlanOverviewForm::fromRecord(record);
    QVERIFY(form.schoolScheduleCondition);
    // The answer that lets a detail be stored; with まだ決めていない further down, the detail is dropped.
    form.moveIn = u"具体的な希望時期がある"_s;
    form.moveInDetail = u" 2027年4月頃 "_s;
    form.floorsNote = u" 吹抜け "_s;
    form.memo = u"\nメモ\n"_s;
    form.writeTo(record);
    QCOMPARE(record.moveInTimingDetail, u"2027年4月頃"_s);
    QCOMPARE(record.desiredFloorsNote, u"吹抜け"_s);
    QCOMPARE(record.otherMemo, u"メモ"_s);
    QCOMPARE(record.wishScheduleConditions, u"・子どもの入学時期に合わせたい"_s);

    // Another timing drops the detail; the box off empties the conditions.
    form.moveIn = u"まだ決めていない"_s;
    form.schoolScheduleCondition = false;
    // moveInDetail still holds the text set above, as nothing cleared it. The empty value stored
    // next therefore comes from writeTo leaving out a detail that is not shown.
    QVERIFY(!form.showsMoveInDetail());
    form.writeTo(record);
    QCOMPARE(record.moveInTimingDetail, QString());
    QCOMPARE(record.wishScheduleConditions, QString());
}

void TestInterviewForms::planPicksReachOneField_data()
{
    QTest::addColumn<int>("pick");
    QTest::addColumn<QString>("changedField");
    using Pick = PlanOverviewForm::Pick;
    QTest::newRow("plan type") << int(Pick::PlanType) << u"planType"_s;
    QTest::newRow("floors") << int(Pick::Floors) << u"desiredFloors"_s;
    QTest::newRow("area") << int(Pick::Area) << u"desiredArea"_s;
    QTest::newRow("budget") << int(Pick::Budget) << u"desiredBudget"_s;
    // A pick leaves moveInTiming alone, whereas writeTo sets both fields, as planEarlierMoveInLine
    // checks.
    QTest::newRow("move-in: the older field only") << int(Pick::MoveIn) << u"desiredMoveIn"_s;
}

void TestInterviewForms::planPicksReachOneField()
{
    QFETCH(int, pick);
    QFETCH(QString, changedField);
    HearingFormData record;
    PlanOverviewForm form = PlanOverviewForm::fromRecord(record);
    // All the choices and the memo are changed at once, so a pick that wrote more than its own
    // field would show up as a second name in the list.
    form.planType = u"建替え"_s;
    form.floors = u"平屋"_s;
    form.area = u"未定"_s;
    form.budget = u"未定"_s;
    form.moveIn = u"できるだけ早く"_s;
    form.memo = u"メモ"_s;
    // Taken after the form was edited, which is fine because the edits have not reached the record
    // yet.
    const Json before = record.toPlanOverviewJson();
    form.writePick(PlanOverviewForm::Pick(pick), record);
    const Json after = record.toPlanOverviewJson();
    QStringList changed;
    // Comparing the page's JSON key by key finds the changed fields without naming them here. A
    // field that toPlanOverviewJson leaves out would go unnoticed.
    for (const auto &[key, value] : after.items()) {
        if (before.at(key) != value)
            changed << QString::fromStdString(key);
    }
    QCOMPARE(changed, QStringList{changedField});
}

// The origin matters only when there is no site. With a plot both rows lead to the land condition
// page.
void TestInterviewForms::planNextPage_data()
{
    QTest::addColumn<bool>("siteMissing");
    QTest::addColumn<bool>("fromLandSearch");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("caption");
    using Next = PlanOverviewForm::Next;
    QTest::newRow("plot") << false << false << int(Next::LandCondition) << u"土地条件入力へ"_s;
    QTest::newRow("plot, from search") << false << true << int(Next::LandCondition) << u"土地条件入力へ"_s;
    QTest::newRow("no plot") << true << false << int(Next::LandSearch) << u"土地探し希望へ"_s;
    // The search page has just been visited, so going there again would lead in a circle; the next
    // page is the wishes.
    QTest::newRow("no plot, from search") << true << true << int(Next::HearingRequest) << u"要望入力へ"_s;
}

void TestInterviewForms::planNextPage()
{
    QFETCH(bool, siteMissing);
    QFETCH(bool, fromLandSearch);
    QFETCH(int, next);
    QFETCH(QString, caption);
    HearingFormData record;
    record.projectSiteMissing = siteMissing;
    const PlanOverviewForm::Next chosen = PlanOverviewForm::next(record, fromLandSearch);
    QCOMPARE(int(chosen), next);
    QCOMPARE(PlanOverviewForm::nextCaption(chosen), caption);
}

void TestInterviewForms::landAreaUnit_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("shownUnit");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("storedUnit");
    // ㎡ is offered but not stored: with no area typed, the written unit stays empty.
    QTest::newRow("new") << QString() << QString() << u"㎡"_s << QString() << QString();
    // The preview adds the size in square metres, rounded to one decimal: 50 tsubo at about 3.306
    // ㎡ each is 165.3.
    QTest::newRow("tsubo") << u"50"_s << u"坪"_s << u"坪"_s << u"表示：50坪（約165.3㎡）"_s << u"坪"_s;
    // Here the unit is empty as in the first row, but there is an area. Offering ㎡ would put a
    // unit on a number whose unit nobody stated, so none is shown and the preview is the bare
    // number, trimmed.
    QTest::newRow("older, no unit") << u" 165 "_s << QString() << QString() << u"表示：165"_s << QString();
    QTest::newRow("unknown unit") << u"165"_s << u"m2"_s << QString() << u"表示：165"_s << QString();
}

void TestInterviewForms::landAreaUnit()
{
    QFETCH(QString, area);
    QFETCH(QString, unit);
    QFETCH(QString, shownUnit);
    QFETCH(QString, preview);
    QFETCH(QString, storedUnit);
    HearingFormData record;
    record.landArea = area;
    record.landAreaUnit = unit;
    // The same input goes to the search page's fields, so that both pages are held to one rule for
    // units and previews.
    record.searchLandSize = area;
    record.searchLandSizeUnit = unit;
    const LandConditionForm condition = LandConditionForm::fromRecord(record);
    const LandSearchForm search = LandSearchForm::fromRecord(record);
    QCOMPARE(condition.areaUnit, shownUnit);
    QCOMPARE(search.sizeUnit, shownUnit);
    QCOMPARE(condition.areaPreview(), preview);
    QCOMPARE(search.sizePreview(), preview);
    HearingFormData written;
    condition.writeTo(written);
    QCOMPARE(written.landAreaUnit, storedUnit);

    // Clearing the area stores no unit, whatever is chosen.
    LandConditionForm cleared = condition;
    // Spaces count as empty. In the tsubo row the record still holds 坪 from the write above, so
    // the write must actively clear the unit and not just skip it.
    cleared.area = u"  "_s;
    cleared.areaUnit = u"坪"_s;
    cleared.writeTo(written);
    QCOMPARE(written.landArea, QString());
    QCOMPARE(written.landAreaUnit, QString());
}

void TestInterviewForms::landAreaPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("integer") << u"165"_s << true;
    QTest::newRow("decimal") << u"165.5"_s << true;
    // Typing 165.5 passes through this text, so refusing it would stop the user halfway. The empty
    // text and .5 are accepted as well.
    QTest::newRow("ends in a point") << u"165."_s << true;
    QTest::newRow("begins with a point") << u".5"_s << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("second point") << u"1.6.5"_s << false;
    // The first digit is full-width, which the pattern must not take for an ordinary 1.
    QTest::newRow("full-width digit") << u"１65"_s << false;
    QTest::newRow("comma") << u"1,650"_s << false;
    QTest::newRow("unit letters") << u"165m"_s << false;
    QTest::newRow("sign") << u"-5"_s << false;
    // In these regular expressions a plain $ also matches just before a final line feed, so the
    // pattern needs a stricter end than that.
    QTest::newRow("trailing line feed") << u"165\n"_s << false;
}

void TestInterviewForms::landAreaPattern()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    // match() is satisfied by a hit anywhere in the text, so the anchors must be in the pattern
    // itself. As the empty text is accepted, an unanchored pattern would match every row.
    QCOMPARE(LandAreaInput::pattern().match(text).hasMatch(), accepted);
}

void TestInterviewForms::landLocationFromSite_data()
{
    QTest::addColumn<QString>("landLocation");
    QTest::addColumn<bool>("same");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("shown");
    QTest::newRow("project site") << QString() << false << false << u"町田市南つくし野"_s;
    QTest::newRow("same as current") << QString() << true << false << u"横浜市青葉区"_s;
    // No location is suggested, although the record set up below does contain a site text and an
    // address: the flag outranks both.
    QTest::newRow("no site") << QString() << false << true << QString();
    QTest::newRow("stored location wins") << u"町田市2-1"_s << true << false << u"町田市2-1"_s;
    // A full-width space is not an answer, so the suggestion is used as if nothing were stored.
    QTest::newRow("blank stored location") << u"　"_s << true << false << u"横浜市青葉区"_s;
}

void TestInterviewForms::landLocationFromSite()
{
    QFETCH(QString, landLocation);
    QFETCH(bool, same);
    QFETCH(bool, missing);
    QFETCH(QString, shown);
    HearingFormData record;
    record.landLocation = landLocation;
    // Padded, like the site below, to show that a suggested location is trimmed when it is copied
    // into the form.
    record.currentAddress = u" 横浜市青葉区 "_s;
    record.projectSite = u" 町田市南つくし野 "_s;
    record.projectSiteSameAsCurrent = same;
    record.projectSiteMissing = missing;
    QCOMPARE(LandConditionForm::fromRecord(record).location, shown);
}

void TestInterviewForms::roadDirections_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("clicks"); // "+北" checks, "-北" unchecks
    QTest::addColumn<QStringList>("result");
    // 西 was checked first and stays first; the sides are not sorted.
    QTest::newRow("kept in checking order") << QStringList() << QStringList{u"+西"_s, u"+北"_s}
                                            << QStringList{u"西"_s, u"北"_s};
    QTest::newRow("unknown stands alone") << QStringList{u"北"_s, u"東"_s} << QStringList{u"+わからない"_s}
                                          << QStringList{u"わからない"_s};
    // 北 and 東 give way to わからない, which then gives way to 南. The first two do not come back.
    QTest::newRow("a side replaces it") << QStringList{u"北"_s, u"東"_s} << QStringList{u"+わからない"_s, u"+南"_s}
                                        << QStringList{u"南"_s};
    // The two answers that stand alone also replace each other.
    QTest::newRow("no plot yet stands alone") << QStringList{u"わからない"_s} << QStringList{u"+土地未定"_s}
                                              << QStringList{u"土地未定"_s};
    QTest::newRow("unchecking") << QStringList{u"東"_s, u"南"_s} << QStringList{u"-東"_s} << QStringList{u"南"_s};
    // No click is needed: opening and writing the page is enough to drop the second 東, and the
    // order of first appearance is kept.
    QTest::newRow("stored duplicates once") << QStringList{u"東"_s, u"東"_s, u"北"_s} << QStringList()
                                            << QStringList{u"東"_s, u"北"_s};
}

void TestInterviewForms::roadDirections()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, result);
    HearingFormData record;
    record.landRoadDirections = stored;
    LandConditionForm form = LandConditionForm::fromRecord(record);
    // The sign is the new state of the box and the rest is its label, so clicks are replayed in
    // the order listed.
    for (const QString &click : clicks)
        form.setRoadDirection(click.mid(1), click.startsWith(u'+'));
    form.writeTo(record);
    QCOMPARE(record.landRoadDirections, result);
}

void TestInterviewForms::surveyRequest_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("result");
    QTest::newRow("one replaces another") << u"希望する"_s << QStringList{u"+希望しない"_s} << u"希望しない"_s;
    QTest::newRow("unchecking leaves none") << u"希望しない"_s << QStringList{u"-希望しない"_s} << QString();
    // Unlike the spouse answer in basicInfoUnknownChoices, an unknown value here survives a visit
    // that does not touch it.
    QTest::newRow("unknown answer kept until touched") << u"未回答"_s << QStringList() << u"未回答"_s;
    // Unchecking clears the answer only if it is the one held now. Clearing without that
    // comparison would lose 希望する.
    QTest::newRow("unchecking another keeps it") << u"希望する"_s << QStringList{u"-希望しない"_s}
                                                 << u"希望する"_s;
}

void TestInterviewForms::surveyRequest()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, clicks);
    QFETCH(QString, result);
    HearingFormData record;
    record.landSurveyRequest = stored;
    LandConditionForm form = LandConditionForm::fromRecord(record);
    for (const QString &click : clicks)
        form.setSurveyRequest(click.mid(1), click.startsWith(u'+'));
    form.writeTo(record);
    QCOMPARE(record.landSurveyRequest, result);
}

void TestInterviewForms::attachmentsOncePerPath()
{
    HearingFormData record;
    record.landAttachments = {uR"(C:\a\b.pdf)"_s};
    LandConditionForm form = LandConditionForm::fromRecord(record);
    // Paths are compared as exact text: the stored b.pdf is not added again, but the one under
    // C:\A differs in case and counts as another file. New files go to the end in the order given.
    form.addAttachments({uR"(C:\a\c.png)"_s, uR"(C:\a\b.pdf)"_s, uR"(C:\A\b.pdf)"_s});
    // The extra parentheses keep the commas inside the braces from being read as further arguments
    // of the macro.
    QCOMPARE(form.attachments, (QStringList{uR"(C:\a\b.pdf)"_s, uR"(C:\a\c.png)"_s, uR"(C:\A\b.pdf)"_s}));
    // Removal goes by exact text too, so the entry under C:\A stays.
    form.removeAttachment(uR"(C:\a\b.pdf)"_s);
    form.writeTo(record);
    QCOMPARE(record.landAttachments, (QStringList{uR"(C:\a\c.png)"_s, uR"(C:\A\b.pdf)"_s}));

    // A path an older record stored twice folds into its first place once
    // another file is added.
    record.landAttachments = {u"a"_s, u"b"_s, u"a"_s};
    LandConditionForm twice = LandConditionForm::fromRecord(record);
    twice.addAttachments({u"c"_s});
    QCOMPARE(twice.attachments, (QStringList{u"a"_s, u"b"_s, u"c"_s}));
}

// A record describes either a plot or the search for one. Writing one page empties the fields of
// the other, so a change of mind leaves no stale answers behind.
void TestInterviewForms::landPagesClearEachOther()
{
    HearingFormData record;
    record.landLocation = u"町田市"_s;
    record.landDirection = u"南"_s;
    record.landRoadDirections = {u"南"_s};
    record.landAttachments = {u"/a/b.pdf"_s};
    record.searchPreferredArea = u"青葉区"_s;
    record.searchLandSize = u"50"_s;
    record.searchLandSizeUnit = u"坪"_s;

    // Each direction works on its own copy, since the first write already empties the search
    // fields that the second half needs.
    HearingFormData withPlot = record;
    LandConditionForm::fromRecord(withPlot).writeTo(withPlot);
    QCOMPARE(withPlot.searchPreferredArea, QString());
    QCOMPARE(withPlot.searchLandSize, QString());
    QCOMPARE(withPlot.searchLandSizeUnit, QString());
    QCOMPARE(withPlot.landDirection, u"南"_s); // not shown, kept

    HearingFormData withoutPlot = record;
    LandSearchForm::fromRecord(withoutPlot).writeTo(withoutPlot);
    QCOMPARE(withoutPlot.landLocation, QString());
    // The search page clears this field as well, though the land condition page merely leaves it
    // as it was.
    QCOMPARE(withoutPlot.landDirection, QString());
    QCOMPARE(withoutPlot.landRoadDirections, QStringList());
    QCOMPARE(withoutPlot.landAttachments, QStringList());
    QCOMPARE(withoutPlot.searchPreferredArea, u"青葉区"_s);
    QCOMPARE(withoutPlot.searchLandSizeUnit, u"坪"_s);
}

// Starts a QCoreApplication without a GUI, so the forms under test must not need widgets or a
// display. The moc file is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestInterviewForms)
#include "tst_interview_forms.moc"
