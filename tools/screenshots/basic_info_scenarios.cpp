// The basic information page: empty and filled, the project site with each
// state of its two switches, the buttons at the end, the lifestyle card, an
// open menu and the keyboard focus.

#include "scene.h"

#include "screens/basic_info_screen.h"
#include "widgets/expansion_tile.h"
#include "widgets/labeled_text_field.h"
#include "widgets/outline_dropdown_field.h"

#include <QAbstractItemView>
#include <QComboBox>

using namespace Qt::StringLiterals;

namespace Review {

namespace {

// The page for a copy of `record`, with the switch `pressed` clicked and
// `anchor` scrolled to the top.
std::function<void(Scene &)> basicInfo(const HearingFormData &record, const QString &anchor = {},
                                       const QString &pressed = {})
{
    return [record, anchor, pressed](Scene &scene) {
        auto *page = scene.push<BasicInfoScreen>(scene.record(record));
        if (!pressed.isEmpty())
            press(page, pressed);
        if (!anchor.isEmpty())
            scrollTo(page, anchor);
    };
}

HearingFormData reflectedRecord()
{
    HearingFormData record = sampleRecord();
    LifestyleReflection &reflection = record.lifestyleReflection;
    reflection.started = true;
    reflection.setOpening(u"休日の朝、家族で庭を眺めながら朝ごはんを食べたい"_s);
    reflection.setAnswer(LifestyleReflection::kActivity, u"庭を眺めながら朝ごはん"_s);
    reflection.setAnswer(LifestyleReflection::kCompanions, u"家族と"_s);
    reflection.setAnswer(LifestyleReflection::kValues, u"ゆったりした時間"_s);
    reflection.ensureStory();
    return record;
}

} // namespace

QList<Scenario> basicInfoScenarios()
{
    return {
        {u"basic-info-1-top"_s, kWindow, basicInfo(HearingFormData())},
        {u"basic-info-2-filled"_s, kWindow, basicInfo(sampleRecord())},
        {u"basic-info-3-site-field"_s, kWindow, basicInfo(sampleRecord(), u"basic-postal-code"_s)},
        {u"basic-info-4-same-as-current"_s, kWindow,
         basicInfo(sampleRecord(), u"basic-postal-code"_s, u"basic-same-as-current"_s)},
        {u"basic-info-5-no-site"_s, kWindow,
         basicInfo(sampleRecord(), u"basic-postal-code"_s, u"basic-site-missing"_s)},
        {u"basic-info-6-buttons"_s, kWindow, basicInfo(sampleRecord(), u"basic-girls"_s)},
        {u"basic-info-7-lifestyle-card-open"_s, kWindow,
         [](Scene &scene) {
             auto *page = scene.push<BasicInfoScreen>(scene.record(reflectedRecord()));
             if (auto *tile = page->findChild<ExpansionTile *>(u"lifestyleReflectionTile"_s))
                 tile->setExpanded(true);
             settle(600); // the chevron turns
         }},
        {u"basic-info-8-dropdown-open"_s, kWindow,
         [](Scene &scene) {
             auto *page = scene.push<BasicInfoScreen>(scene.record(sampleRecord()));
             scrollTo(page, u"basic-spouse"_s);
             auto *field = page->findChild<OutlineDropdownField *>(u"basic-boys"_s);
             field->comboBox()->setFocus(Qt::MouseFocusReason);
             field->comboBox()->showPopup();
             settle();
             // The pointer rests on the third entry.
             QAbstractItemView *view = field->comboBox()->view();
             view->setCurrentIndex(view->model()->index(2, 0));
         }},
        {u"basic-info-9-keyboard-focus"_s, kWindow,
         [](Scene &scene) {
             auto *page = scene.push<BasicInfoScreen>(scene.record(sampleRecord()));
             page->findChild<LabeledTextField *>(u"basic-other-family"_s)->editor()->setFocus(Qt::TabFocusReason);
             settle();
             // Tab on from the notes: the focus goes to "戻る", then "次へ".
             key(&scene.app, Qt::Key_Tab);
             key(&scene.app, Qt::Key_Tab);
         }},
    };
}

} // namespace Review
