// Renders the review screenshots of the program, one scenario a file: each
// scenario opens the pages it needs in a fresh window on a throw-away
// preferences store, acts on them as a user would, and the window is saved
// (with any menu open over it). Runs offscreen.

#include "models/hearing_form_data.h"
#include "polanica_app.h"
#include "screens/basic_info_screen.h"
#include "screens/home_screen.h"
#include "screens/land_condition_screen.h"
#include "screens/land_search_preference_screen.h"
#include "screens/plan_overview_screen.h"
#include "widgets/app_dialog.h"
#include "widgets/labeled_text_field.h"
#include "widgets/navigation_stack.h"
#include "widgets/outline_dropdown_field.h"

#include "scratch_preferences.h"
#include "screenshot_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>

#include <functional>
#include <list>
#include <memory>

using namespace Qt::StringLiterals;
using Screenshots::settle;

namespace {

// What a scenario works with: the window and records that outlive its pages.
struct Scene
{
    PolanicaApp &app;
    std::list<HearingFormData> &records;

    NavigationStack *stack() const { return app.navigationStack(); }

    template<typename Page, typename... Args>
    Page *push(Args &&...args)
    {
        auto *page = new Page(std::forward<Args>(args)...);
        stack()->push(page);
        settle();
        return page;
    }

    HearingFormData &record(const HearingFormData &from = {})
    {
        return records.emplace_back(from);
    }
};

struct Scenario
{
    QString name;
    QSize windowSize;
    std::function<void(Scene &)> act;
};

HearingFormData sampleRecord()
{
    HearingFormData record;
    record.customerName = u"山田 太郎"_s;
    record.customerFurigana = u"ヤマダ タロウ"_s;
    record.phone = u"090-1234-5678"_s;
    record.email = u"taro.yamada@example.jp"_s;
    record.postalCode = u"2270062"_s;
    record.currentAddress = u"神奈川県横浜市青葉区青葉台1-2-3"_s;
    record.projectSite = u"東京都町田市南つくし野2丁目"_s;
    record.spouseStatus = u"あり"_s;
    record.childBoyCount = u"1"_s;
    record.childGirlCount = u"2"_s;
    record.otherFamilyNotes = u"将来は両親と同居予定\n小型犬1匹"_s;
    return record;
}

void key(QWidget *window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &press);
    target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(target, &release);
    settle(60);
}

// Scrolls the page so that `child` stands `above` below the top of its view.
void scrollTo(PageScaffold *page, const QString &child, int above = 24)
{
    if (auto *target = page->findChild<QWidget *>(child)) {
        const QPoint inCanvas = target->mapTo(page->scrollArea()->widget(), QPoint(0, 0));
        page->scrollArea()->verticalScrollBar()->setValue(inCanvas.y() - above);
        settle();
    }
}

// The window with the menus and other popups open over it, where they stand.
QImage grabWithPopups(QWidget *window)
{
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const QList<QWidget *> tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        if (top != window && top->isVisible() && (top->windowFlags() & Qt::Popup) == Qt::Popup)
            painter.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - origin, top->grab());
    }
    painter.end();
    return picture.toImage();
}

HearingFormData planRecord()
{
    HearingFormData record = sampleRecord();
    record.planType = u"建替え"_s;
    record.desiredFloors = u"2階"_s; // an answer from older lists
    record.desiredFloorsNote = u"吹抜けのあるリビング"_s;
    record.desiredArea = u"30～35坪程度"_s;
    record.desiredBudget = u"3,000～3,500万円程度"_s;
    record.moveInTiming = u"具体的な希望時期がある"_s;
    record.moveInTimingDetail = u"2027年4月頃"_s;
    record.desiredMoveIn = u"来年の春"_s;
    record.wishScheduleConditions = u"・子どもの入学時期に合わせたい"_s;
    record.otherMemo = u"親の介護も考えて1階に寝室を置きたい"_s;
    return record;
}

HearingFormData landRecord()
{
    HearingFormData record = sampleRecord();
    record.landArea = u"165.5"_s;
    record.landAreaUnit = u"㎡"_s;
    record.landRoadDirections = {u"南"_s, u"東"_s};
    record.landShape = u"ほぼ整形、やや南北に長い"_s;
    record.landRoadAccess = u"南側 幅員6mの公道に8m接道"_s;
    record.landElevationDiff = u"道路より約50cm高い"_s;
    record.landExistingBuilding = u"木造2階建て（解体予定）"_s;
    record.landConcerns = u"北側の隣家との距離が近い"_s;
    record.landSurveyRequest = u"希望する"_s;
    record.landAttachments = {uR"(C:\Users\yamada\Documents\土地資料\公図.pdf)"_s,
                              uR"(C:\Users\yamada\Documents\土地資料\登記簿謄本_全部事項証明書_2025年3月取得分.pdf)"_s,
                              uR"(C:\Users\yamada\Pictures\現地写真_南側道路から.jpg)"_s};
    return record;
}

HearingFormData searchRecord()
{
    HearingFormData record = sampleRecord();
    record.projectSiteMissing = true;
    record.searchPreferredArea = u"横浜市青葉区、都筑区"_s;
    record.searchSchoolDistrict = u"今の小学校の学区のまま"_s;
    record.searchTransport = u"東急田園都市線の駅から徒歩15分以内"_s;
    record.searchLandBudget = u"2,500万円まで"_s;
    record.searchLandSize = u"50"_s;
    record.searchLandSizeUnit = u"坪"_s;
    record.searchSunlight = u"南向きで日当たりのよい土地"_s;
    record.searchEnvironmentPreference = u"静かな住宅街"_s;
    record.searchAnxieties = u"土地と建物の予算の配分がわからない"_s;
    return record;
}

const QList<Scenario> &scenarios()
{
    static const QList<Scenario> list{
        {u"home-8-wide-window"_s, QSize(1920, 1080), [](Scene &) {}},
        {u"basic-info-8-dropdown-open"_s, QSize(1280, 720),
         [](Scene &scene) {
             auto *page = scene.push<BasicInfoScreen>(scene.record(sampleRecord()));
             scrollTo(page, u"basic-spouse"_s, 24);
             auto *field = page->findChild<OutlineDropdownField *>(u"basic-boys"_s);
             field->comboBox()->setFocus(Qt::MouseFocusReason);
             field->comboBox()->showPopup();
             settle();
             // The pointer rests on the third entry.
             QAbstractItemView *view = field->comboBox()->view();
             view->setCurrentIndex(view->model()->index(2, 0));
             settle();
         }},
        {u"basic-info-9-keyboard-focus"_s, QSize(1280, 720),
         [](Scene &scene) {
             auto *page = scene.push<BasicInfoScreen>(scene.record(sampleRecord()));
             page->findChild<LabeledTextField *>(u"basic-other-family"_s)->editor()->setFocus(Qt::TabFocusReason);
             settle();
             // Tab on from the notes: the focus goes to "戻る", then "次へ".
             key(&scene.app, Qt::Key_Tab);
             key(&scene.app, Qt::Key_Tab);
         }},
        {u"home-9-dialog-keyboard"_s, QSize(1280, 720),
         [](Scene &scene) {
             auto *home = qobject_cast<HomeScreen *>(scene.stack()->firstPage());
             home->findChild<QPushButton *>(u"resumeByPhoneButton"_s)->click();
             settle();
             // Three digits and Enter: the error dialog, its OK ready for Enter.
             for (int k : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
                 key(&scene.app, k);
             key(&scene.app, Qt::Key_Return);
             settle(400);
             key(&scene.app, Qt::Key_Tab);
         }},
        {u"plan-overview-1-top"_s, QSize(1280, 720),
         [](Scene &scene) { scene.push<PlanOverviewScreen>(scene.record(sampleRecord()), false); }},
        {u"plan-overview-2-filled"_s, QSize(1280, 720),
         [](Scene &scene) {
             auto *page = scene.push<PlanOverviewScreen>(scene.record(planRecord()), false);
             scrollTo(page, u"plan-budget"_s);
         }},
        {u"land-condition-1-top"_s, QSize(1280, 720),
         [](Scene &scene) { scene.push<LandConditionScreen>(scene.record(sampleRecord())); }},
        {u"land-condition-2-filled"_s, QSize(1280, 720),
         [](Scene &scene) {
             auto *page = scene.push<LandConditionScreen>(scene.record(landRecord()));
             scrollTo(page, u"land-road-question"_s);
         }},
        {u"land-condition-3-attachments"_s, QSize(1280, 720),
         [](Scene &scene) {
             auto *page = scene.push<LandConditionScreen>(scene.record(landRecord()));
             scrollTo(page, u"land-survey-heading"_s);
         }},
        {u"land-search-1-top"_s, QSize(1280, 720),
         [](Scene &scene) { scene.push<LandSearchPreferenceScreen>(scene.record(sampleRecord()), true); }},
        {u"land-search-2-filled"_s, QSize(1280, 720),
         [](Scene &scene) {
             auto *page = scene.push<LandSearchPreferenceScreen>(scene.record(searchRecord()), false);
             scrollTo(page, u"search-size"_s, 120);
         }},
    };
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    Screenshots::useOffscreenPlatform();
    QApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    QString only;
    if (const qsizetype at = arguments.indexOf(u"--only"_s); at >= 0 && at + 1 < arguments.size()) {
        only = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    const QDir outDir(arguments.isEmpty() ? QStringLiteral(POLANICA_SCREENSHOT_DIR) : arguments.first());
    QDir().mkpath(outDir.path());

    Screenshots::ScratchPreferences preferences;
    int failures = 0;
    for (const Scenario &scenario : scenarios()) {
        if (!only.isEmpty() && !scenario.name.startsWith(only))
            continue;
        std::list<HearingFormData> records;
        {
            PolanicaApp app(QStringLiteral(POLANICA_ASSETS_DIR));
            app.resize(scenario.windowSize);
            app.show();
            settle();
            Scene scene{app, records};
            scenario.act(scene);
            settle();
            const QString path = outDir.filePath(scenario.name + u".png"_s);
            if (grabWithPopups(&app).save(path)) {
                QTextStream(stdout) << path << '\n';
            } else {
                QTextStream(stderr) << "could not write " << path << '\n';
                ++failures;
            }
            // Menus and dialogs close with their window.
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return failures == 0 ? 0 : 1;
}
