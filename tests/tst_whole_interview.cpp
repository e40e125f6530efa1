/*
 * Drives the interview's pages by clicking and typing into named widgets, then reads the stored
 * JSON back. Each data row gets its own fixture, which owns the app, the page stack and the store,
 * so nothing carries over between rows. The route forks after the basic page and joins again at
 * the wish pages, which is why the checks at the end split on the same flag. A draft is planted in
 * the store before the first click, so its removal by the save can be seen.
 */
#include "screens/home_screen.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/lifestyle_draft_store.h"
#include "support/gui_fixture.h"
#include "utils/json.h"

#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// One whole interview through the real pages, from the home screen's start
// button to "保存する", by either land page.
class TestWholeInterview final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fromStartToSaved_data();
    void fromStartToSaved();

private:
    // Asked afresh for each step, because the page on top changes with each move; a pointer kept
    // from before a move would be to the previous page.
    QWidget *top() const { return m_fixture->stack()->topPage(); }
    // Clicks `name` on the page on top and waits for the page `next` to be on top.
    void go(const QString &name, const char *next);

    // Made in init() and dropped in cleanup(), which Qt Test calls around each data row.
    std::unique_ptr<GuiFixture> m_fixture;
};

void TestWholeInterview::init()
{
    m_fixture = std::make_unique<GuiFixture>();
}

void TestWholeInterview::cleanup()
{
    m_fixture.reset();
}

void TestWholeInterview::go(const QString &name, const char *next)
{
    GuiTest::goTo(*m_fixture, name, next);
}

void TestWholeInterview::fromStartToSaved_data()
{
    // The flag picks the route: true goes basic, plan, land, wishes; false goes basic, land
    // search, plan, wishes.
    QTest::addColumn<bool>("plot");
    QTest::newRow("with a plot: land condition") << true;
    QTest::newRow("without a plot: land search first") << false;
}

void TestWholeInterview::fromStartToSaved()
{
    QFETCH(bool, plot);
    // A draft kept earlier under the same number, which the save removes.
    m_fixture->store().setValue(DraftHearingStorage::kStorageKey.toString(),
                                R"({"09012345678":{"phoneKey":"09012345678","step":"basic_info","basicInfo":{},"planOverview":{},"updatedAt":"2025-03-01T10:00:00.000"}})");

    // The cast gives null if the first page is not a HomeScreen.
    auto *home = qobject_cast<HomeScreen *>(m_fixture->stack()->firstPage());
    GuiTest::click(home, u"startInterviewButton"_s);
    // Waits for the widget as well as the page change, since the next line types into it.
    QTRY_VERIFY(top() != home && top()->findChild<QWidget *>(u"lifestyle-opening"_s));

    // The lifestyle reflection: an opening, the rest skipped.
    GuiTest::typeInto(top(), u"lifestyle-opening"_s, u"休日に庭でバーベキュー"_s);
    go(u"lifestyle-skip"_s, "LifestyleIntroScreen");
    // Four moves stay on the same screen class as its steps advance; the fifth, below, leaves for
    // the basic page.
    for (int step = 1; step <= 4; ++step)
        go(u"lifestyle-next"_s, "LifestyleIntroScreen");
    go(u"lifestyle-next"_s, "BasicInfoScreen");

    GuiTest::typeInto(top(), u"basic-name"_s, u"山田 太郎"_s);
    // Full-width digits and hyphens on purpose: the digits are stored half-width, the hyphens stay
    // as typed, and the number must still match the draft's plain key 09012345678.
    GuiTest::typeInto(top(), u"basic-phone"_s, u"０９０－１２３４－５６７８"_s);
    GuiTest::typeInto(top(), u"basic-current-address"_s, u"横浜市青葉区"_s);
    if (plot) {
        // Takes the current address as the site, so landLocation is expected to be 横浜市青葉区 without
        // being typed.
        GuiTest::click(top(), u"basic-same-as-current"_s);
        go(u"basic-next"_s, "PlanOverviewScreen");
        GuiTest::pick(top(), u"plan-floors"_s, u"平屋"_s);
        go(u"plan-next"_s, "LandConditionScreen");
        GuiTest::typeInto(top(), u"land-area"_s, u"165"_s);
        GuiTest::click(top(), u"land-road-2"_s);
        go(u"land-next"_s, "HearingRequestScreen");
    } else {
        GuiTest::click(top(), u"basic-site-missing"_s);
        go(u"basic-next"_s, "LandSearchPreferenceScreen");
        GuiTest::typeInto(top(), u"search-area"_s, u"青葉区"_s);
        go(u"search-next"_s, "PlanOverviewScreen");
        GuiTest::pick(top(), u"plan-floors"_s, u"平屋"_s);
        go(u"plan-next"_s, "HearingRequestScreen");
    }
    // The number in an option's name counts from 0, so budget option 6 below is the last of seven.
    GuiTest::click(top(), u"wish-kitchen-option-1"_s);
    GuiTest::typeInto(top(), u"wish-writer-1"_s, u"明るい家"_s);
    go(u"wish-next"_s, "HearingRequestStep2Screen");
    GuiTest::click(top(), u"wish-budget-option-6"_s);
    go(u"wish2-next"_s, "ConfirmationScreen");

    GuiTest::click(top(), u"confirm-next"_s);
    AppDialog *saved = GuiTest::waitForDialog(&m_fixture->app(), u"保存しました"_s);
    // The pointer is checked first, as the answer is given through it.
    QVERIFY(saved);
    QVERIFY(GuiTest::answer(saved, u"出力しない"_s));
    // Depth 1 means the interview's pages have been taken off and the first page alone is left.
    QTRY_COMPARE(m_fixture->stack()->depth(), 1);

    const Json list = Json::parse(m_fixture->store().text(HearingStorage::kStorageKey.toString()).toStdString());
    // The size is checked before list[0] is read; one entry also shows that the save wrote a
    // single record.
    QCOMPARE(list.size(), size_t(1));
    const Json &basic = list[0]["basicInfo"];
    const Json &plan = list[0]["planOverview"];
    QCOMPARE(basic["customerName"].get<std::string>(), std::string("山田 太郎"));
    QCOMPARE(basic["phone"].get<std::string>(), std::string("090－1234－5678"));
    QCOMPARE(basic["projectSiteMissing"].get<bool>(), !plot);
    QCOMPARE(plan["desiredFloors"].get<std::string>(), std::string("平屋"));
    QCOMPARE(plan["wishKitchen"].get<std::string>(), std::string("・アイランドキッチン"));
    QCOMPARE(plan["wishBudget"].get<std::string>(), std::string("・住宅ローンも相談したい"));
    QCOMPARE(plan["wishOther"].get<std::string>(), std::string("記入者1: 明るい家"));
    QCOMPARE(plan["lifestyleReflection"]["opening"].get<std::string>(), std::string("休日に庭でバーベキュー"));
    if (plot) {
        QCOMPARE(plan["landArea"].get<std::string>(), std::string("165"));
        QVERIFY(plan["landRoadDirections"] == Json::array({"南"}));
        QCOMPARE(plan["landLocation"].get<std::string>(), std::string("横浜市青葉区"));
    } else {
        QCOMPARE(plan["searchPreferredArea"].get<std::string>(), std::string("青葉区"));
        // The current address was typed on this route too, but must not turn up as the land's
        // location.
        QCOMPARE(plan["landLocation"].get<std::string>(), std::string(""));
    }
    // The telephone draft and the machine's lifestyle draft are gone.
    LifestyleDraftStore::waitForPendingWrites();
    // An empty object, not a missing key: the entry is taken out and the map around it stays.
    QCOMPARE(m_fixture->store().text(DraftHearingStorage::kStorageKey.toString()), u"{}"_s);
    QVERIFY(!m_fixture->store().value(LifestyleDraftStore::keyFor(u"common"_s)).has_value());
}

QTEST_MAIN(TestWholeInterview)
#include "tst_whole_interview.moc"
