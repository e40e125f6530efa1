// The home screen and what opens over it: the machine's draft, resuming by
// telephone, its errors and messages, and the home screen with the keyboard;
// also the prompt after a draft save and the lifestyle reflection card.

#include "scene.h"

#include "desktop/draft_save_pdf_prompt.h"
#include "models/draft_hearing.h"
#include "screens/home_screen.h"
#include "services/lifestyle_draft_store.h"
#include "utils/json.h"
#include "widgets/app_dialog.h"
#include "widgets/expansion_tile.h"
#include "widgets/lifestyle_reflection_card.h"
#include "widgets/page_scaffold.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Review {

namespace {

HearingFormData reflectionRecord()
{
    HearingFormData record;
    LifestyleReflection &r = record.lifestyleReflection;
    r.started = true;
    r.opening = u"休日の朝、家族みんなでゆっくり朝ごはんを食べる時間"_s;
    r.activity = u"朝ごはんを囲んでおしゃべり"_s;
    r.companions = u"家族"_s;
    r.values = u"明るい光と、急がない時間"_s;
    r.ensureStory();
    return record;
}

// Three telephone-keyed drafts, all ending in 5678, as the store keeps them.
QByteArray phoneDrafts()
{
    struct Entry
    {
        const char16_t *phone;
        const char16_t *step;
        const char16_t *name;
        LocalDateTime updatedAt;
    };
    const Entry entries[] = {
        {u"09012345678", u"plan_overview", u"山田 太郎", LocalDateTime(QDate(2025, 2, 3), 9, 5)},
        {u"0312345678", u"confirmation", u"佐藤 花子", LocalDateTime(QDate(2025, 3, 14), 16, 40)},
        {u"08055555678", u"hearing_request", u"", LocalDateTime(QDate(2025, 1, 20), 11, 0)},
    };
    Json map = Json::object();
    for (const Entry &entry : entries) {
        const QString phone = QString::fromUtf16(entry.phone);
        const Json basicInfo = {{"customerName", JsonUtil::toStd(QString::fromUtf16(entry.name))},
                                {"phone", JsonUtil::toStd(phone)}};
        map[JsonUtil::toStd(phone)] = DraftHearing(phone, QString::fromUtf16(entry.step), basicInfo,
                                                   Json::object(), entry.updatedAt)
                                          .toJson();
    }
    return QByteArray::fromStdString(JsonUtil::dump(map));
}

// The machine's draft, stopped at the plan overview, shown in the resume card.
void keepDraftOnMachine(Scene &scene)
{
    LifestyleDraftStore::save(scene.record(reflectionRecord()), u"plan_overview"_s);
    LifestyleDraftStore::waitForPendingWrites();
    scene.home()->rebuild();
    settle();
}

// Typed as keys, so that the field hands them to its controller.
void typeDigits(QWidget *window, const QString &digits)
{
    AppDialog *dialog = openDialog(window);
    auto *input = dialog ? dialog->findChild<QLineEdit *>(u"phoneLast4Input"_s) : nullptr;
    if (!input)
        return;
    for (const QChar digit : digits) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit));
        QCoreApplication::sendEvent(input, &press);
    }
    settle();
}

// The telephone dialog with the last four digits typed in.
void typePhoneDigits(Scene &scene)
{
    keepDraftOnMachine(scene);
    press(scene.home(), u"resumeByPhoneButton"_s);
    typeDigits(&scene.app, u"5678"_s);
}

// Resumed by "5678" with three drafts to choose from.
void chooseAmongDrafts(Scene &scene)
{
    scene.preferences.store().write(u"hearing_drafts_by_phone_v1"_s, phoneDrafts());
    typePhoneDigits(scene);
    answer(&scene.app, u"再開"_s);
}

} // namespace

QList<Scenario> homeScenarios()
{
    return {
        {u"home-1-start"_s, kWindow, [](Scene &) {}},
        {u"home-2-resume-card"_s, kWindow, &keepDraftOnMachine},
        {u"home-3-phone-dialog"_s, kWindow, &typePhoneDigits},
        {u"home-4-choice-dialog"_s, kWindow, &chooseAmongDrafts},
        {u"home-5-error-dialog"_s, kWindow,
         [](Scene &scene) {
             chooseAmongDrafts(scene);
             answer(&scene.app, u"キャンセル"_s);
         }},
        {u"home-6-snack-bar"_s, kWindow,
         [](Scene &scene) {
             chooseAmongDrafts(scene);
             answer(&scene.app, u"キャンセル"_s);
             answer(&scene.app, u"OK"_s);
         }},
        {u"home-7-delete-draft-dialog"_s, kWindow,
         [](Scene &scene) {
             keepDraftOnMachine(scene);
             press(scene.home(), u"lifestyleDeleteButton"_s);
         }},
        {u"home-8-wide-window"_s, QSize(1920, 1080), [](Scene &) {}},
        {u"home-9-dialog-keyboard"_s, kWindow,
         [](Scene &scene) {
             press(scene.home(), u"resumeByPhoneButton"_s);
             // Three digits and Enter: the error dialog, its OK ready for Enter.
             for (int k : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
                 key(&scene.app, k);
             key(&scene.app, Qt::Key_Return);
             settle(400);
             key(&scene.app, Qt::Key_Tab);
         }},
        {u"draft-saved-prompt"_s, kWindow,
         [](Scene &scene) {
             HearingFormData &record = scene.record(reflectionRecord());
             record.phone = u"090-1234-5678"_s;
             auto *page = new PageScaffold(u"計画概要"_s);
             scene.stack()->push(page);
             settle();
             DraftSavePdfPrompt::showAfterDraftSave(page, record, {});
         }},
        {u"lifestyle-reflection-card"_s, kWindow,
         [](Scene &scene) {
             // Above, answers changed after the story was fixed, collapsible
             // and opened; below, the open form with its answers closed.
             HearingFormData &stale = scene.record(reflectionRecord());
             stale.lifestyleReflection.values = u"明るい光と、急がない時間、それに庭の緑"_s;
             LifestyleReflectionCard::Options collapsible;
             collapsible.editButton = true;
             collapsible.collapsible = true;
             auto *collapsibleCard = new LifestyleReflectionCard(stale, collapsible);

             HearingFormData &record = scene.record(reflectionRecord());
             record.phone = u"090-1234-5678"_s;
             LifestyleReflectionCard::Options open;
             open.editButton = true;
             auto *openCard = new LifestyleReflectionCard(record, open);

             auto *cards = new PageScaffold(u"仮確認"_s);
             cards->contentLayout()->addWidget(collapsibleCard);
             cards->contentLayout()->addWidget(openCard);
             scene.stack()->push(cards);
             settle();
             if (auto *tile = collapsibleCard->findChild<ExpansionTile *>(u"lifestyleReflectionTile"_s))
                 tile->setExpanded(true);
             settle(600); // the chevron turns
         }},
    };
}

} // namespace Review
