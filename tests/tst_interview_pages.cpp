#include "screens/basic_info_screen.h"
#include "screens/confirmation_screen.h"
#include "screens/hearing_request_screen.h"
#include "screens/hearing_request_step2_screen.h"
#include "screens/interview_router.h"
#include "screens/land_condition_screen.h"
#include "screens/land_search_preference_screen.h"
#include "screens/plan_overview_screen.h"
#include "support/gui_fixture.h"
#include "widgets/attachment_list.h"
#include "widgets/checkbox_list_tile.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The seven interview pages, each with the step its drafts are saved under.
enum class PageKind { BasicInfo, PlanOverview, LandCondition, LandSearch, Wish, Wish2, Confirmation };

// Each page's button-name prefix, the step its drafts are saved under (both
// wish pages are one step), and how it is made.
struct PageUnderTest
{
    PageKind kind;
    const char16_t *prefix;
    // A reference, so both wish rows name the very same step object instead of holding copies of
    // it.
    const InterviewStep &step;
    // A plain function pointer; the lambdas in kPages convert to it because they capture nothing.
    QWidget *(*make)(HearingFormData &record);
};

// The pages get the record by reference and write to it later, so the record must outlive them.
// The plan and land search pages take one more bool, fixed here, so tests using makePage() see one
// variant of each; routing() gets its variants from InterviewRouter instead.
const PageUnderTest kPages[] = {
    {PageKind::BasicInfo, u"basic", InterviewSteps::basicInfo,
     [](HearingFormData &r) -> QWidget * { return new BasicInfoScreen(r); }},
    {PageKind::PlanOverview, u"plan", InterviewSteps::planOverview,
     [](HearingFormData &r) -> QWidget * { return new PlanOverviewScreen(r, false); }},
    {PageKind::LandCondition, u"land", InterviewSteps::landCondition,
     [](HearingFormData &r) -> QWidget * { return new LandConditionScreen(r); }},
    {PageKind::LandSearch, u"search", InterviewSteps::landSearch,
     [](HearingFormData &r) -> QWidget * { return new LandSearchPreferenceScreen(r, true); }},
    {PageKind::Wish, u"wish", InterviewSteps::hearingRequest,
     [](HearingFormData &r) -> QWidget * { return new HearingRequestScreen(r); }},
    {PageKind::Wish2, u"wish2", InterviewSteps::hearingRequest,
     [](HearingFormData &r) -> QWidget * { return new HearingRequestStep2Screen(r); }},
    {PageKind::Confirmation, u"confirm", InterviewSteps::confirmation,
     [](HearingFormData &r) -> QWidget * { return new ConfirmationScreen(r); }},
};

// The result of the search is dereferenced directly, so a new PageKind needs its row in kPages
// before it is used.
const PageUnderTest &pageOf(PageKind kind)
{
    return *std::find_if(std::begin(kPages), std::end(kPages),
                         [kind](const PageUnderTest &page) { return page.kind == kind; });
}

// The page is made without a parent; the tests hand it straight to m_fixture->push() and go on
// with the pointer that returns.
QWidget *makePage(PageKind kind, HearingFormData &record)
{
    return pageOf(kind).make(record);
}

// The names of a page's buttons begin with it.
QString prefixOf(PageKind kind)
{
    return QString::fromUtf16(pageOf(kind).prefix);
}

const InterviewStep &stepOf(PageKind kind)
{
    return pageOf(kind).step;
}

// A field of the record by its JSON key; lists as their entries joined by "|".
QString recordField(const HearingFormData &record, const char *key)
{
    // The basic info section is searched first, then the plan overview section, and the first one
    // holding the key wins. Land, search and wish fields are looked up in these two sections as
    // well, so a caller need not know which section holds a field.
    for (const Json &section : {record.toBasicInfoJson(), record.toPlanOverviewJson()}) {
        const auto it = section.find(key);
        if (it == section.end())
            continue;
        if (it->is_string())
            return QString::fromStdString(it->get<std::string>());
        // Whatever is not a string is read as a list of strings. One entry comes out without a
        // separator, as "南" does for landRoadDirections, and an empty list gives an empty string.
        QStringList entries;
        for (const Json &entry : *it)
            entries << QString::fromStdString(entry.get<std::string>());
        return entries.join(u'|');
    }
    // An unknown key gives a visible marker and not an empty string. Otherwise a misspelt key
    // would pass in a row that expects nothing stored, such as the one for landAreaUnit.
    return u"<no field %1>"_s.arg(QString::fromLatin1(key));
}

} // namespace

// Lets PageKind be a test data column for addColumn() and QFETCH. The macro has to stand at global
// scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(PageKind)

// The interview pages through their real controls: what each control writes,
// where each page leads, and the draft each saves.
class TestInterviewPages final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after every test function, and for each data row
    // of it, so no row sees what another left in the record.
    void init();
    void cleanup();

    void controlsReachTheirFields_data();
    void controlsReachTheirFields();
    void backCopiesNothing_data();
    void backCopiesNothing();
    void planTypeAndOlderAnswers();
    void moveInDetailFollowsTheTiming();
    void areaFilterAndPreview_data();
    void areaFilterAndPreview();
    void roadDirectionsThroughTheTiles();
    void optionsAreHeardUnderTheirQuestion_data();
    void optionsAreHeardUnderTheirQuestion();
    void attachmentsThroughTheFileDialog();
    void routing_data();
    void routing();
    void draftSavesUnderThePageStep_data();
    void draftSavesUnderThePageStep();

private:
    std::unique_ptr<GuiFixture> m_fixture;
};

void TestInterviewPages::init()
{
    m_fixture = std::make_unique<GuiFixture>();
}

void TestInterviewPages::cleanup()
{
    // Destroys the fixture as soon as the row ends. Left to the assignment in init(), the old
    // fixture would still exist while the new one was being built.
    m_fixture.reset();
}

void TestInterviewPages::controlsReachTheirFields_data()
{
    QTest::addColumn<PageKind>("kind");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("action"); // "type:", "pick:" or "click"
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("stored");

    // The control's name doubles as the row's tag, so a failure names the control. It goes through
    // "%s" because addRow() takes a printf-style format.
    const auto row = [](PageKind kind, const char *control, const QString &action, const char *field,
                        const QString &stored) {
        QTest::addRow("%s", control) << kind << QString::fromLatin1(control) << action << QByteArray(field) << stored;
    };
    using enum PageKind;
    // Typed with a space at each end and stored without them, while the space between the names
    // stays.
    row(BasicInfo, "basic-name", u"type: 山田 太郎 "_s, "customerName", u"山田 太郎"_s);
    row(BasicInfo, "basic-furigana", u"type:ヤマダ タロウ"_s, "customerFurigana", u"ヤマダ タロウ"_s);
    row(BasicInfo, "basic-phone", u"type:090-1234-5678"_s, "phone", u"090-1234-5678"_s);
    row(BasicInfo, "basic-email", u"type:taro@example.jp"_s, "email", u"taro@example.jp"_s);
    row(BasicInfo, "basic-postal-code", u"type:1234567"_s, "postalCode", u"1234567"_s);
    row(BasicInfo, "basic-current-address", u"type:東京都港区"_s, "currentAddress", u"東京都港区"_s);
    // The typed text follows the site already in the record: the test body sets 町田市南つくし野, the row
    // adds "、2番地", and the two are stored as one string.
    row(BasicInfo, "basic-site", u"type:、2番地"_s, "projectSite", u"町田市南つくし野、2番地"_s);
    row(BasicInfo, "basic-spouse", u"pick:あり"_s, "spouseStatus", u"あり"_s);
    // The dropdown shows "2人" but the record keeps the bare number "2".
    row(BasicInfo, "basic-boys", u"pick:2人"_s, "childBoyCount", u"2"_s);
    row(BasicInfo, "basic-girls", u"pick:1人"_s, "childGirlCount", u"1"_s);
    row(BasicInfo, "basic-other-family", u"type:犬1匹"_s, "otherFamilyNotes", u"犬1匹"_s);
    row(PlanOverview, "plan-type", u"pick:リフォーム"_s, "planType", u"リフォーム"_s);
    row(PlanOverview, "plan-floors", u"pick:平屋"_s, "desiredFloors", u"平屋"_s);
    row(PlanOverview, "plan-floors-note", u"type: 吹抜け "_s, "desiredFloorsNote", u"吹抜け"_s);
    row(PlanOverview, "plan-area", u"pick:45坪以上"_s, "desiredArea", u"45坪以上"_s);
    row(PlanOverview, "plan-budget", u"pick:金額は相談したい"_s, "desiredBudget", u"金額は相談したい"_s);
    row(PlanOverview, "plan-move-in", u"pick:できるだけ早く"_s, "moveInTiming", u"できるだけ早く"_s);
    // A ticked condition is stored as a line starting with "・", in a field of its own, apart from
    // the free note that goes into wishSchedule.
    row(PlanOverview, "plan-school-schedule", u"click"_s, "wishScheduleConditions", u"・子どもの入学時期に合わせたい"_s);
    row(PlanOverview, "plan-schedule-note", u"type:転勤の予定あり"_s, "wishSchedule", u"転勤の予定あり"_s);
    row(PlanOverview, "plan-memo", u"type:メモ"_s, "otherMemo", u"メモ"_s);
    // The location field starts from the record's projectSite, so the same suffix gives the same
    // joined address as on the basic info page.
    row(LandCondition, "land-location", u"type:、2番地"_s, "landLocation", u"町田市南つくし野、2番地"_s);
    row(LandCondition, "land-area", u"type:165.5"_s, "landArea", u"165.5"_s);
    row(LandCondition, "land-area-unit-1", u"click"_s, "landAreaUnit", QString()); // no area: no unit
    // Option names count from 0, so "land-road-2" is the third tile. The field is a list, and its
    // single entry is compared as plain text.
    row(LandCondition, "land-road-2", u"click"_s, "landRoadDirections", u"南"_s);
    row(LandCondition, "land-shape", u"type:整形"_s, "landShape", u"整形"_s);
    row(LandCondition, "land-road-access", u"type:南側6m"_s, "landRoadAccess", u"南側6m"_s);
    row(LandCondition, "land-elevation", u"type:なし"_s, "landElevationDiff", u"なし"_s);
    row(LandCondition, "land-existing-building", u"type:古家あり"_s, "landExistingBuilding", u"古家あり"_s);
    row(LandCondition, "land-concerns", u"type:隣家が近い"_s, "landConcerns", u"隣家が近い"_s);
    row(LandCondition, "land-survey-1", u"click"_s, "landSurveyRequest", u"希望しない"_s);
    row(LandCondition, "land-survey-other", u"type:測量図あり"_s, "landSurveyOtherNote", u"測量図あり"_s);
    row(LandSearch, "search-area", u"type:青葉区"_s, "searchPreferredArea", u"青葉区"_s);
    row(LandSearch, "search-school", u"type:今の学区"_s, "searchSchoolDistrict", u"今の学区"_s);
    row(LandSearch, "search-transport", u"type:駅まで徒歩"_s, "searchTransport", u"駅まで徒歩"_s);
    row(LandSearch, "search-budget", u"type:2,500万円"_s, "searchLandBudget", u"2,500万円"_s);
    row(LandSearch, "search-size", u"type:50"_s, "searchLandSize", u"50"_s);
    row(LandSearch, "search-sunlight", u"type:南向き"_s, "searchSunlight", u"南向き"_s);
    row(LandSearch, "search-environment", u"type:静か"_s, "searchEnvironmentPreference", u"静か"_s);
    row(LandSearch, "search-anxieties", u"type:予算配分"_s, "searchAnxieties", u"予算配分"_s);
    // The options and the note of one question share a field: an option is stored with "・" before
    // it, the note with "補足: ". The next row checks the note alone.
    row(Wish, "wish-kitchen-option-0", u"click"_s, "wishKitchen", u"・対面キッチン"_s);
    row(Wish, "wish-kitchen-note", u"type:家電収納"_s, "wishKitchen", u"補足: 家電収納"_s);
    row(Wish, "wish-other", u"type:庭で家庭菜園"_s, "wishOther", u"庭で家庭菜園"_s);
    row(Wish2, "wish-budget-note", u"type:上限は相談"_s, "wishBudget", u"補足: 上限は相談"_s);
}

void TestInterviewPages::controlsReachTheirFields()
{
    QFETCH(PageKind, kind);
    QFETCH(QString, control);
    QFETCH(QString, action);
    QFETCH(QByteArray, field);
    QFETCH(QString, stored);

    HearingFormData &record = m_fixture->record();
    // Set before the page is made, because the rows for basic-site and land-location expect the
    // page to open with this text in its field.
    record.projectSite = u"町田市南つくし野"_s;
    QWidget *page = m_fixture->push(makePage(kind, record));
    // "type:" and "pick:" are both five characters long, so mid(5) gives the rest unchanged, outer
    // spaces included. Any other action is taken as a click.
    if (action.startsWith(u"type:"))
        GuiTest::typeInto(page, control, action.mid(5));
    else if (action.startsWith(u"pick:"))
        GuiTest::pick(page, control, action.mid(5));
    else
        GuiTest::click(page, control);
    // Typed text is copied into the record on "next", so reading the field before this click would
    // find the old value.
    GuiTest::click(page, prefixOf(kind) + u"-next"_s);
    QCOMPARE(recordField(record, field.constData()), stored);
}

void TestInterviewPages::backCopiesNothing_data()
{
    QTest::addColumn<PageKind>("kind");
    QTest::addColumn<QString>("control");
    QTest::newRow("plan overview") << PageKind::PlanOverview << u"plan-memo"_s;
    QTest::newRow("land condition") << PageKind::LandCondition << u"land-shape"_s;
    QTest::newRow("land search") << PageKind::LandSearch << u"search-area"_s;
}

void TestInterviewPages::backCopiesNothing()
{
    QFETCH(PageKind, kind);
    QFETCH(QString, control);
    HearingFormData &record = m_fixture->record();
    // Copied before the page is made, so the comparison at the end also catches a change made
    // merely by opening the page.
    const HearingFormData before = record;
    QWidget *page = m_fixture->push(makePage(kind, record));
    GuiTest::typeInto(page, control, u"書きかけ"_s);
    GuiTest::click(page, prefixOf(kind) + u"-back"_s);
    // Runs the event loop until the pushed page has left the stack, so the record is compared
    // after the page has finished closing.
    QTRY_COMPARE(m_fixture->stack()->depth(), 1);
    QCOMPARE(record, before);
}

void TestInterviewPages::planTypeAndOlderAnswers()
{
    HearingFormData &record = m_fixture->record();
    // Three older answers with three outcomes: 増築 is replaced in the record, 2階 is offered as an
    // extra dropdown entry, and 30坪 is kept in the record but not shown.
    record.planType = u"増築"_s;
    record.desiredFloors = u"2階"_s;
    record.desiredArea = u"30坪"_s;
    QWidget *page = m_fixture->push(makePage(PageKind::PlanOverview, record));
    // An unknown plan type is 新築 at once, even if the page is left unchanged.
    QCOMPARE(record.planType, u"新築"_s);
    QCOMPARE(GuiTest::fieldText(page, u"plan-type"_s), u"新築"_s);
    QCOMPARE(GuiTest::fieldText(page, u"plan-floors"_s), u"以前の回答：2階"_s);
    // The field shows its prompt, as if nothing had been chosen, although the record still holds
    // 30坪. The last check makes sure that leaving by "戻る" does not overwrite it.
    QCOMPARE(GuiTest::fieldText(page, u"plan-area"_s), u"選択してください"_s);

    // A pick goes into the record at once; the older entry goes with it.
    GuiTest::pick(page, u"plan-floors"_s, u"平屋"_s);
    QCOMPARE(record.desiredFloors, u"平屋"_s);
    auto *floors = page->findChild<OutlineDropdownField *>(u"plan-floors"_s);
    // findText() gives -1 when no entry has that text.
    QCOMPARE(floors->comboBox()->findText(u"以前の回答：2階"_s), -1);
    GuiTest::click(page, u"plan-back"_s);
    QTRY_COMPARE(m_fixture->stack()->depth(), 1);
    // A pick survives "戻る" because it was written when made, unlike the typed text in
    // backCopiesNothing(), which is dropped.
    QCOMPARE(record.desiredFloors, u"平屋"_s);
    QCOMPARE(record.desiredArea, u"30坪"_s); // untouched by "戻る"
}

void TestInterviewPages::moveInDetailFollowsTheTiming()
{
    HearingFormData &record = m_fixture->record();
    QWidget *page = m_fixture->push(makePage(PageKind::PlanOverview, record));
    auto *detail = page->findChild<QWidget *>(u"plan-move-in-detail"_s);
    QVERIFY(!detail->isVisible());
    GuiTest::pick(page, u"plan-move-in"_s, u"○年○月頃"_s);
    // The detail field shows only for the timing that asks for a year and month; the pick alone
    // brings it up.
    QVERIFY(detail->isVisible());
    GuiTest::typeInto(page, u"plan-move-in-detail"_s, u"2027年4月頃"_s);
    GuiTest::pick(page, u"plan-move-in"_s, u"まだ決めていない"_s);
    QVERIFY(!detail->isVisible());
    GuiTest::click(page, u"plan-next"_s);
    QCOMPARE(record.moveInTiming, u"まだ決めていない"_s);
    // The detail typed earlier is dropped, not saved unseen: 2027年4月頃 went in under ○年○月頃, and the
    // later pick hid the field, so "next" stores an empty detail.
    QCOMPARE(record.moveInTimingDetail, QString());
}

void TestInterviewPages::areaFilterAndPreview_data()
{
    QTest::addColumn<PageKind>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("preview");
    QTest::newRow("land condition") << PageKind::LandCondition << u"land-area"_s << u"land-area-preview"_s;
    QTest::newRow("land search") << PageKind::LandSearch << u"search-size"_s << u"search-size-preview"_s;
}

void TestInterviewPages::areaFilterAndPreview()
{
    QFETCH(PageKind, kind);
    QFETCH(QString, field);
    QFETCH(QString, preview);
    QWidget *page = m_fixture->push(makePage(kind, m_fixture->record()));
    auto *label = page->findChild<QLabel *>(preview);
    QVERIFY(!label->isVisible());
    // Full-width digits and full stop, as a Japanese input method types
    // them, are taken as ASCII; what cannot be a number is refused, and said.
    auto *fieldWidget = page->findChild<LabeledTextField *>(field);
    // Looked up inside the field and not on the page, since the label's name does not say which
    // field it belongs to.
    auto *refused = fieldWidget->findChild<QLabel *>(u"fieldRefused"_s);
    QVERIFY(refused && !refused->isVisible());
    // The full-width ５ and ． become "5" and "." and the second point is dropped, so 1, 6, ５, ．, 5,
    // ., 5 gives 165.55.
    GuiTest::typeInto(page, field, u"16５．5.5"_s);
    QCOMPARE(GuiTest::fieldText(page, field), u"165.55"_s);
    // Dropping the extra point leaves no message showing once the input is done; the letters and
    // comma typed next do bring one up.
    QVERIFY(!refused->isVisible());
    GuiTest::typeInto(page, field, u"a,"_s);
    QCOMPARE(GuiTest::fieldText(page, field), u"165.55"_s);
    QTRY_VERIFY(refused->isVisible());
    QCOMPARE(refused->text(), u"数字と小数点（.）で入力してください"_s);
    QVERIFY(label->isVisible());
    // One 坪 is about 3.306㎡, so 165.55㎡ is about 50.08坪, shown to one decimal as 50.1.
    QCOMPARE(label->text(), u"表示：165.55㎡（約50.1坪）"_s);
    GuiTest::clearField(page, field);
    // An empty field has nothing to convert and nothing refused, so clearing it hides both labels.
    QVERIFY(!label->isVisible());
    QVERIFY(!refused->isVisible());
}

void TestInterviewPages::roadDirectionsThroughTheTiles()
{
    HearingFormData &record = m_fixture->record();
    QWidget *page = m_fixture->push(makePage(PageKind::LandCondition, record));
    const auto tile = [page](int index) { return page->findChild<CheckboxListTile *>(u"land-road-%1"_s.arg(index)); };
    // 西, 北: kept in that order; わからない alone; then 南 alone.
    GuiTest::click(page, u"land-road-3"_s);
    // Tile 0 is clicked second, so a list built in tile order would come out as 北, 西 and fail the
    // comparison below.
    GuiTest::click(page, u"land-road-0"_s);
    GuiTest::click(page, u"land-next"_s);
    QCOMPARE(record.landRoadDirections, (QStringList{u"西"_s, u"北"_s}));
    // Closing the page that "next" opened brings back the same page object, with its tiles still
    // ticked. The clicks that follow rely on 西 and 北 being set.
    m_fixture->stack()->closeTop();
    QTRY_VERIFY(page->isVisible());
    GuiTest::click(page, u"land-road-4"_s);
    // わからない cannot stand beside a direction: ticking tile 4 clears tiles 0 and 3, and below,
    // ticking tile 2 clears tile 4. The tiles are asked directly, as the record would change only
    // on another "next".
    QVERIFY(tile(4)->isChecked() && !tile(0)->isChecked() && !tile(3)->isChecked());
    GuiTest::click(page, u"land-road-2"_s);
    QVERIFY(tile(2)->isChecked() && !tile(4)->isChecked());
}

void TestInterviewPages::optionsAreHeardUnderTheirQuestion_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("question");
    QTest::newRow("road directions") << u"land-road"_s << u"敷地のどちら側に道路がありますか？（複数選択可）"_s;
    QTest::newRow("survey") << u"land-survey"_s << u"土地・役所調査について"_s;
    QTest::newRow("area unit") << u"land-area-unit"_s << u"土地面積"_s;
}

// A screen reader meets each option inside a group named by its question.
void TestInterviewPages::optionsAreHeardUnderTheirQuestion()
{
    QFETCH(QString, group);
    QFETCH(QString, question);
    QWidget *page = m_fixture->push(makePage(PageKind::LandCondition, m_fixture->record()));
    auto *container = page->findChild<QWidget *>(group);
    QVERIFY(container);
    QAccessibleInterface *groupInterface = QAccessible::queryAccessibleInterface(container);
    QVERIFY(groupInterface);
    // Both the role and the name are needed: the role makes the container a group to assistive
    // software, and the name is the question it announces.
    QCOMPARE(groupInterface->role(), QAccessible::Grouping);
    QCOMPARE(groupInterface->text(QAccessible::Name), question);
    QAccessibleInterface *option =
        QAccessible::queryAccessibleInterface(container->findChild<QWidget *>(group + u"-0"_s));
    // Also fails when the group has no option ending in "-0", because a null widget has no
    // accessible interface.
    QVERIFY(option);
    // The option must sit directly under the group in the accessible tree, with no other element
    // between them.
    QCOMPARE(option->parent()->object(), container);
}

void TestInterviewPages::attachmentsThroughTheFileDialog()
{
    HearingFormData &record = m_fixture->record();
    QWidget *page = m_fixture->push(makePage(PageKind::LandCondition, record));
    auto *list = page->findChild<AttachmentList *>(u"land-attachments"_s);
    QVERIFY(!list->isVisible());

    const QString plan = uR"(C:\Users\yamada\土地\公図.pdf)"_s;
    const QString photo = uR"(C:\Users\yamada\土地\現地.jpg)"_s;
    // The answer has to be in place before the click that opens the dialog. The plan is given
    // twice on purpose: the list must keep it once, in its first position.
    m_fixture->dialogs().answerOpenWith({plan, photo, plan});
    GuiTest::click(page, u"land-attach"_s);
    QTRY_COMPARE(list->paths(), (QStringList{plan, photo}));
    QCOMPARE(m_fixture->dialogs().openRequests().size(), 1);
    const FileTypeGroup group = m_fixture->dialogs().openRequests().first().value(0);
    QCOMPARE(group.label, u"土地資料"_s);
    QCOMPARE(group.extensions, (QStringList{u"pdf"_s, u"jpg"_s, u"jpeg"_s, u"png"_s}));
    auto *name = list->findChild<QLabel *>(u"attachmentName"_s);
    // The full path is in the tooltip and the bare file name in the accessible name. Both are
    // checked on the first row, which is the plan.
    QCOMPARE(name->toolTip(), plan);
    QCOMPARE(name->accessibleName(), u"公図.pdf"_s);

    // The same file again adds nothing; a cancelled dialog neither.
    m_fixture->dialogs().answerOpenWith({photo});
    GuiTest::click(page, u"land-attach"_s);
    m_fixture->dialogs().answerOpenWith({});
    GuiTest::click(page, u"land-attach"_s);
    // One request from before plus two now makes three. This proves that both dialogs really
    // opened; without it, an unchanged list could just mean that nothing had happened yet.
    QTRY_COMPARE(m_fixture->dialogs().openRequests().size(), 3);
    // Lets queued work finish before checking that nothing was added. A waiting comparison would
    // succeed at once and miss a late change.
    GuiTest::flushEvents();
    QCOMPARE(list->paths(), (QStringList{plan, photo}));

    // "削除" on the first row; the names left are whole, as there is room.
    const QString scan = uR"(C:\Users\yamada\土地\scan_2024_登記簿謄本.png)"_s;
    m_fixture->dialogs().answerOpenWith({scan});
    GuiTest::click(page, u"land-attach"_s);
    QTRY_COMPARE(list->paths().size(), 3);
    // Row 0 is the plan, so the photo and the scan move up and keep their order.
    QTest::mouseClick(list->findChild<QWidget *>(u"attachment-0"_s)->findChild<QPushButton *>(), Qt::LeftButton);
    QTRY_COMPARE(list->paths(), (QStringList{photo, scan}));
    GuiTest::flushEvents();
    QStringList shown;
    for (const QLabel *label : list->findChildren<QLabel *>(u"attachmentName"_s))
        shown << label->text();
    QCOMPARE(shown, (QStringList{u"現地.jpg"_s, u"scan_2024_登記簿謄本.png"_s}));
    // Tab goes from the attach button to the rows' delete buttons, as they
    // stand, then on to the page's buttons.
    QStringList tabbed;
    QWidget *at = page->findChild<QWidget *>(u"land-attach"_s);
    // Three stops are expected: the two rows left and then the page's back button. The inner loop
    // always moves on at least once, then skips widgets that Tab does not stop at or that are
    // hidden within the page.
    for (int step = 0; step < 3; ++step) {
        do {
            at = at->nextInFocusChain();
        } while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(page));
        // The delete buttons share one object name, so their accessible names, which include the
        // file name, tell the rows apart.
        tabbed << (at->objectName() == u"attachmentRemove" ? at->accessibleName() : at->objectName());
    }
    QCOMPARE(tabbed, (QStringList{u"現地.jpg を削除"_s, u"scan_2024_登記簿謄本.png を削除"_s, u"land-back"_s}));
    GuiTest::click(page, u"land-next"_s);
    QCOMPARE(record.landAttachments, (QStringList{photo, scan}));
}

void TestInterviewPages::routing_data()
{
    QTest::addColumn<QString>("start");        // the page opened first
    QTest::addColumn<bool>("siteMissing");
    QTest::addColumn<QString>("caption");      // of its filled button
    QTest::addColumn<QString>("nextClass");    // the page it opens
    QTest::addColumn<QString>("nextCaption");  // and that page's filled button

    // Each row covers one step and also checks the caption on the page it leads to. With no site,
    // the rows join into one path: basic info, land search, plan overview, wishes. A plan page
    // opened from basic info goes to land search and from there to the wishes, so neither order
    // visits a page twice.
    QTest::newRow("basic info, site → plan overview") << u"basic"_s << false << u"次へ"_s << u"PlanOverviewScreen"_s
                                                      << u"土地条件入力へ"_s;
    QTest::newRow("basic info, no site → land search") << u"basic"_s << true << u"次へ"_s
                                                       << u"LandSearchPreferenceScreen"_s << u"計画概要へ"_s;
    QTest::newRow("plan, site → land condition") << u"plan"_s << false << u"土地条件入力へ"_s
                                                 << u"LandConditionScreen"_s << u"要望入力へ"_s;
    QTest::newRow("plan, no site → land search") << u"plan"_s << true << u"土地探し希望へ"_s
                                                 << u"LandSearchPreferenceScreen"_s << u"要望入力へ"_s;
    QTest::newRow("plan after land search → wishes") << u"plan-from-search"_s << true << u"要望入力へ"_s
                                                     << u"HearingRequestScreen"_s << u"ポラニカ2へ"_s;
    QTest::newRow("land search first → plan overview") << u"search-first"_s << true << u"計画概要へ"_s
                                                       << u"PlanOverviewScreen"_s << u"要望入力へ"_s;
    QTest::newRow("land search after plan → wishes") << u"search"_s << true << u"要望入力へ"_s
                                                     << u"HearingRequestScreen"_s << u"ポラニカ2へ"_s;
    QTest::newRow("land condition → wishes") << u"land"_s << false << u"要望入力へ"_s << u"HearingRequestScreen"_s
                                             << u"ポラニカ2へ"_s;
}

void TestInterviewPages::routing()
{
    QFETCH(QString, start);
    QFETCH(bool, siteMissing);
    QFETCH(QString, caption);
    QFETCH(QString, nextClass);
    QFETCH(QString, nextCaption);
    HearingFormData &record = m_fixture->record();
    // Set before the router builds the page, because the button's caption and the page it leads to
    // are expected to depend on it.
    record.projectSiteMissing = siteMissing;
    QWidget *page = nullptr;
    // Keeps the part before the first dash: "plan-from-search" gives "plan" and "search-first"
    // gives "search", while a name without a dash stays whole. This is the button prefix; the full
    // name picks the router call below.
    QString prefix = start.section(u'-', 0, 0);
    if (start == u"basic")
        page = InterviewRouter::basicInfo(record);
    else if (start == u"plan")
        page = InterviewRouter::planOverview(record, PlanOverviewFrom::BasicInfo);
    else if (start == u"plan-from-search")
        page = InterviewRouter::planOverview(record, PlanOverviewFrom::LandSearch);
    else if (start == u"search-first")
        page = InterviewRouter::landSearchPreference(record, LandSearchNext::PlanOverview);
    else if (start == u"search")
        page = InterviewRouter::landSearchPreference(record, LandSearchNext::HearingRequest);
    else
        page = InterviewRouter::landCondition(record);
    m_fixture->push(page);
    auto *next = page->findChild<QPushButton *>(prefix + u"-next"_s);
    QCOMPARE(next->text(), caption);
    GuiTest::click(page, prefix + u"-next"_s);
    QWidget *top = m_fixture->stack()->topPage();
    // className() gives the most derived class that has Q_OBJECT, so the page classes need that
    // macro for this comparison to tell them apart.
    QCOMPARE(QString::fromLatin1(top->metaObject()->className()), nextClass);
    QVERIFY(top->findChildren<QPushButton *>().size() >= 3);
    // Any class not named here is given the prefix "search", so a new page class needs its own
    // case before a routing row can expect it.
    const QString nextPrefix = nextClass == u"PlanOverviewScreen"    ? u"plan"_s
                               : nextClass == u"LandConditionScreen" ? u"land"_s
                               : nextClass == u"HearingRequestScreen" ? u"wish"_s
                                                                      : u"search"_s;
    QCOMPARE(top->findChild<QPushButton *>(nextPrefix + u"-next"_s)->text(), nextCaption);
}

// Every interview page's draft button saves under the page's step, and a
// draft of that step resumes where the interview continues.
void TestInterviewPages::draftSavesUnderThePageStep_data()
{
    QTest::addColumn<PageKind>("kind");
    QTest::addColumn<QByteArray>("resumesOn");
    // Takes the page's class name as plain text, so the column can be compared with what the
    // meta-object reports.
    const auto row = [](const char *name, PageKind kind, const char *resumesOn) {
        QTest::newRow(name) << kind << QByteArray(resumesOn);
    };
    using enum PageKind;
    row("basic info", BasicInfo, "BasicInfoScreen");
    row("plan overview", PlanOverview, "PlanOverviewScreen");
    row("land condition", LandCondition, "LandConditionScreen");
    row("land search", LandSearch, "LandSearchPreferenceScreen");
    // Both wish pages are one step: a draft of either resumes on the first.
    row("wish 1", Wish, "HearingRequestScreen");
    row("wish 2", Wish2, "HearingRequestScreen");
    row("confirmation", Confirmation, "ConfirmationScreen");
}

void TestInterviewPages::draftSavesUnderThePageStep()
{
    QFETCH(PageKind, kind);
    QFETCH(QByteArray, resumesOn);
    HearingFormData &record = m_fixture->record();
    record.phone = u"090-1234-5678"_s;
    QWidget *page = m_fixture->push(makePage(kind, record));
    // The same ID text is used both ways: the saved draft must carry it, and the router must turn
    // it back into a page.
    const QString step = stepOf(kind).idText();
    GuiTest::checkDraftSavedUnder(*m_fixture, page, prefixOf(kind), step);
    // This page is not pushed onto the stack, so the unique_ptr owns it and deletes it when the
    // row ends, before cleanup() removes the fixture and the record.
    std::unique_ptr<QWidget> resumed(InterviewRouter::forDraftStage(record, step));
    QCOMPARE(QByteArray(resumed->metaObject()->className()), resumesOn);
}

// Supplies main() with an application object and runs the test slots. The moc file is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestInterviewPages)
#include "tst_interview_pages.moc"
