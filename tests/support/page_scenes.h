/*
 * Puts the test application on a chosen page or dialog and hands back the widget to examine. A
 * test builds PageScenes on its GuiFixture and calls open(), which prepares the record or the
 * stored data first and then either pushes a page made by InterviewRouter or clicks its way to a
 * dialog. Record, page stack and store belong to the fixture, so scenes opened on one fixture
 * share them. The free helpers beside the class read sample files, measure how much of a widget is
 * in sight and give the home screen a draft to offer.
 */
#pragma once

#include "gui_fixture.h"
#include "models/draft_hearing.h"
#include "models/saved_hearing.h"
#include "screens/home_screen.h"
#include "screens/interview_router.h"
#include "services/draft_hearing_storage.h"
#include "services/hearing_storage.h"
#include "services/lifestyle_draft_store.h"
#include "test_data.h"
#include "utils/json.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QTest>

// The pages and dialogs the tests of keyboard, touch and window size walk
// through, each opened as a user gets there, on sample records.
enum class Scene {
    Home,
    LifestyleOpening,
    LifestyleCompanions,
    LifestyleFamily,
    // The family step as it stands after an entry was edited on the same page, not as it is when
    // freshly opened.
    LifestyleFamilyBackFromEntry,
    LifestyleStory,
    BasicInfo,
    PlanOverview,
    LandCondition,
    LandSearch,
    Wishes,
    WishesSecondPage,
    Confirmation,
    SavedList,
    // Twenty rows, enough to scroll at every window size.
    SavedListOfMany,
    SavedDetail,
    // Differs from SavedDetail only in the sample record it shows, saved_hearing_no_site.json.
    SavedDetailWithoutControlInSight,
    PhoneDialog,
    DraftChoiceDialog,
    AttachmentsDialog,
    SavedPdfDialog,
};

namespace GuiTest {

// The text of a file in tests/data.
inline QByteArray dataFile(const QString &name)
{
    QFile file(QDir(QString::fromUtf8(POLANICA_TEST_DATA_DIR)).filePath(name));
    // A missing file ends the whole run here, so callers use the bytes without a check.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data");
    return file.readAll();
}

// The part of `widget` its window shows: cut by every scroll area around it.
inline QRect shownPart(const QWidget *widget)
{
    const QWidget *window = widget->window();
    // Window coordinates from the start, so that every cut below is made in the same system.
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    // Nested scroll areas each cut the rectangle once. A widget 100 high whose top is at 680 in a
    // viewport ending at 720 keeps 40; one scrolled right out ends up empty.
    for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(w))
            shown &= QRect(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size());
    }
    return shown & window->rect();
}

inline bool shownWhole(const QWidget *widget)
{
    // Cutting can only shrink the rectangle, so an equal size means that nothing was cut. Only
    // geometry is compared; isVisible() is not asked.
    return shownPart(widget).size() == widget->size();
}

} // namespace GuiTest

namespace GuiTest {

// Keeps a lifestyle draft on the machine and waits until the home screen's
// resume card offers it.
inline void keepMachineDraft(HomeScreen *home)
{
    HearingFormData draft;
    draft.lifestyleReflection.started = true;
    LifestyleDraftStore::save(draft, QStringLiteral("lifestyle"));
    // The draft has to be written before the home screen is rebuilt, or the new card could look
    // for it too early.
    LifestyleDraftStore::waitForPendingWrites();
    home->rebuild();
    [home] { QTRY_VERIFY(home->findChild<QPushButton *>(QStringLiteral("lifestyleResumeButton"))); }();
}

} // namespace GuiTest

// Keeps only a reference to the fixture, which must outlive it.
class PageScenes final
{
public:
    explicit PageScenes(GuiFixture &fixture)
        : m_fixture(fixture)
    {
    }

    // Opens `scene`: the dialog, or the page when the scene has no dialog.
    QWidget *open(Scene scene);
    // Pushes `page` and waits until it shows and has settled.
    QWidget *push(QWidget *page)
    {
        m_fixture.stack()->push(page);
        // QTRY_VERIFY leaves its function with a bare return when it fails, which a function
        // returning a widget cannot contain; the lambda takes that return. After a timeout the
        // failure is recorded and the page is still returned.
        [page] { QTRY_VERIFY(page->isVisible()); }();
        GuiTest::flushEvents();
        return page;
    }

private:
    // A lifestyle page's record at `step`, with two family entries.
    HearingFormData &lifestyleRecord(int step)
    {
        // Changes the fixture's own record and returns a reference to it, so a scene can set more
        // fields before the page is built.
        HearingFormData &record = m_fixture.record();
        LifestyleReflection &r = record.lifestyleReflection;
        r.started = true;
        r.opening = QStringLiteral("庭でのんびりしたい");
        r.step = step;
        // One entry has no name and the other has one. The ids matter too: the buttons of an entry
        // carry its id in their object name, as in "hobby-edit-h2".
        r.hobbies = {LifestyleHobby(QStringLiteral("h1"), QStringLiteral("ご本人"), QString(), QStringLiteral("釣り"),
                                    QString(), false),
                     LifestyleHobby(QStringLiteral("h2"), QStringLiteral("お子さん"), QStringLiteral("太郎"), QString(),
                                    QString(), true)};
        return record;
    }

    GuiFixture &m_fixture;
};

inline QWidget *PageScenes::open(Scene scene)
{
    // Returns a pointer because a lambda's deduced return type would drop the reference and copy
    // the record. The sample is read only by the scenes that call this.
    const auto full = [this] { return &m_fixture.record(TestData::sample(QStringLiteral("saved_hearing_full.json"))); };
    QWidget *home = m_fixture.stack()->firstPage();
    switch (scene) {
    case Scene::Home:
        return home;
    case Scene::LifestyleOpening:
        return push(InterviewRouter::lifestyleIntro(lifestyleRecord(0), LifestyleMode::Interview, QStringLiteral("basic_info")));
    case Scene::LifestyleCompanions:
        return push(InterviewRouter::lifestyleIntro(lifestyleRecord(2), LifestyleMode::Interview, QStringLiteral("basic_info")));
    case Scene::LifestyleFamily:
        return push(InterviewRouter::lifestyleIntro(lifestyleRecord(4), LifestyleMode::Interview, QStringLiteral("basic_info")));
    case Scene::LifestyleFamilyBackFromEntry: {
        HearingFormData &record = lifestyleRecord(4);
        record.lifestyleReflection.editingHobbyId = QStringLiteral("h2");
        // Opens the second entry at its step 2, from where one press of the next button leads back
        // to the list of entries.
        record.lifestyleReflection.hobbyStep = 2;
        QWidget *page = push(InterviewRouter::lifestyleIntro(record, LifestyleMode::Interview, QStringLiteral("basic_info")));
        GuiTest::click(page, QStringLiteral("lifestyle-next"));
        // The edit button belongs to the list, so its presence shows that the entry was left.
        [page] { QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("hobby-edit-h2"))); }();
        return page;
    }
    case Scene::LifestyleStory:
        return push(InterviewRouter::lifestyleIntro(lifestyleRecord(5), LifestyleMode::Interview, QStringLiteral("basic_info")));
    case Scene::BasicInfo:
        return push(InterviewRouter::basicInfo(*full()));
    case Scene::PlanOverview:
        return push(InterviewRouter::planOverview(*full(), PlanOverviewFrom::BasicInfo));
    case Scene::LandCondition:
        return push(InterviewRouter::landCondition(*full()));
    case Scene::LandSearch:
        return push(InterviewRouter::landSearchPreference(*full(), LandSearchNext::HearingRequest));
    case Scene::Wishes:
        return push(InterviewRouter::hearingRequest(*full()));
    case Scene::WishesSecondPage:
        return push(InterviewRouter::hearingRequestStep2(*full()));
    case Scene::Confirmation:
        return push(InterviewRouter::confirmation(*full()));
    case Scene::SavedList:
    case Scene::SavedListOfMany:
    // All three scenes need the stored list; the attachments dialog is one click further on from
    // it.
    case Scene::AttachmentsDialog: {
        const QByteArray one = GuiTest::dataFile(QStringLiteral("saved_hearing_full.json"));
        QByteArray all = "[" + one;
        // The scene is tested in the loop condition, so the other two keep a single row. Counting
        // starts at 1 because the first row is already in: 1 + 19 = 20.
        for (int i = 1; scene == Scene::SavedListOfMany && i < 20; ++i) {
            // The same interview under ids of its own.
            QByteArray copy = one;
            // Gives 10000001 to 10000019, each eight characters long like the text it replaces.
            copy.replace(QByteArray("7d4c2b1a"), QByteArray::number(10000000 + i));
            all += "," + copy;
        }
        // Stored before the list page is created, so that the page finds the rows when it loads.
        m_fixture.store().setValue(HearingStorage::kStorageKey.toString(), all + "]");
        QWidget *page = push(InterviewRouter::savedHearingsList());
        [page] { QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("rowAttachments"))); }();
        if (scene != Scene::AttachmentsDialog)
            return page;
        GuiTest::click(page, QStringLiteral("rowAttachments"));
        // The title counts the attachments of the sample record, so it changes when the sample
        // gains or loses one.
        return GuiTest::waitForDialog(&m_fixture.app(), QStringLiteral("添付資料（2件）"));
    }
    case Scene::SavedDetail:
    case Scene::SavedDetailWithoutControlInSight: {
        const QString file = scene == Scene::SavedDetail ? QStringLiteral("saved_hearing_full.json") : QStringLiteral("saved_hearing_no_site.json");
        return push(InterviewRouter::savedHearingDetail(SavedHearing::fromJson(Json::parse(GuiTest::dataFile(file).toStdString()))));
    }
    case Scene::PhoneDialog:
        GuiTest::click(home, QStringLiteral("resumeByPhoneButton"));
        return GuiTest::waitForDialog(&m_fixture.app(), QStringLiteral("続きから入力"));
    case Scene::DraftChoiceDialog: {
        Json drafts = Json::object();
        // Both numbers end in 5678, so the four digits typed below fit two drafts and the user has
        // to choose.
        for (const auto &[phone, name] : {std::pair{QStringLiteral("09011115678"), "山田 太郎"}, std::pair{QStringLiteral("08022225678"), "佐藤 花子"}}) {
            const DraftHearing draft(phone, QStringLiteral("plan_overview"), Json{{"customerName", name}}, Json::object(),
                                     LocalDateTime(QDate(2025, 2, 3), 9, 5));
            drafts[JsonUtil::toStd(phone)] = draft.toJson();
        }
        m_fixture.store().setValue(DraftHearingStorage::kStorageKey.toString(),
                                    QByteArray::fromStdString(JsonUtil::dump(drafts)));
        GuiTest::click(home, QStringLiteral("resumeByPhoneButton"));
        AppDialog *phone = GuiTest::waitForDialog(&m_fixture.app(), QStringLiteral("続きから入力"));
        // Without the first dialog there is nothing to type into; the caller gets the null.
        if (!phone)
            return nullptr;
        GuiTest::typeInto(phone, QStringLiteral("phoneLast4Field"), QStringLiteral("5678"));
        GuiTest::answer(phone, QStringLiteral("再開"));
        return GuiTest::waitForDialog(&m_fixture.app(), QStringLiteral("候補を選択"));
    }
    case Scene::SavedPdfDialog: {
        QWidget *page = push(InterviewRouter::confirmation(*full()));
        GuiTest::click(page, QStringLiteral("confirm-next"));
        return GuiTest::waitForDialog(&m_fixture.app(), QStringLiteral("保存しました"));
    }
    }
    // Each scene returns inside the switch. It has no default, which lets the compiler warn about
    // a new scene without a case.
    return nullptr;
}

