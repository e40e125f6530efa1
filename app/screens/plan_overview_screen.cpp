/*
 * Binds the fields of the building plan to m_form and chooses the page that follows. The plan type
 * is settled in the record before the base class receives it; after that a dropdown pick goes into
 * the record at once through _pickedInto(), while the texts and the checkbox are bound to m_form
 * alone. The footer caption and nextPage() both ask PlanOverviewForm::next() with the same flag.
 */
#include "plan_overview_screen.h"

#include "interview_router.h"
#include "models/hearing_form_data.h"
#include "widgets/form_section.h"
#include "widgets/labeled_text_field.h"

using namespace Qt::StringLiterals;

namespace {

// The plan type is read before anything else: an unknown one becomes 新築
// in the record too, even if the page is left by "戻る".
HearingFormData &withPlanType(HearingFormData &record)
{
    // Works on the caller's record and hands the same one back, so that the call fits into the
    // base class initialiser.
    PlanOverviewForm::adoptPlanType(record);
    return record;
}

} // namespace

// withPlanType() runs as an argument of the base constructor, so before FormPage is built; in the
// body it would come after that. The bindings point into m_form or capture this, so the section
// must not outlive the page.
PlanOverviewScreen::PlanOverviewScreen(HearingFormData &record, bool fromLandSearch, QWidget *parent)
    : FormPage(withPlanType(record), InterviewSteps::planOverview, u"計画概要"_s, u"plan"_s, parent)
    , m_fromLandSearch(fromLandSearch)
{
    setObjectName(u"planOverviewScreen"_s);
    using Pick = PlanOverviewForm::Pick;
    FormSection *s = addSection(u"計画の概要"_s, u"plan-section"_s);
    s->dropdown(u"plan-type"_s, u"計画種別"_s, &m_form.planType,
                [] { return Choices::plain(PlanOverviewForm::planTypes()); }, _pickedInto(Pick::PlanType));
    // The choices are a call on m_form, not a fixed list, so whenever they are asked for they
    // follow the form as it is then.
    s->dropdown(u"plan-floors"_s, u"希望階数"_s, &m_form.floors, [this] { return m_form.shownFloorChoices(); },
                _pickedInto(Pick::Floors));
    s->text(u"plan-floors-note"_s, u"階数・空間についての補足（任意）"_s, &m_form.floorsNote,
            {.maxLines = 2, .hint = u"例：スキップフロア、吹抜け、小上がり など"_s});
    s->dropdown(u"plan-area"_s, u"希望延床面積"_s, &m_form.area, &PlanOverviewForm::areaChoices,
                _pickedInto(Pick::Area));
    s->dropdown(u"plan-budget"_s, u"希望予算"_s, &m_form.budget, [this] { return m_form.shownBudgetChoices(); },
                _pickedInto(Pick::Budget));
    s->dropdown(u"plan-move-in"_s, u"入居希望時期"_s, &m_form.moveIn, [this] { return m_form.shownMoveInChoices(); },
                _pickedInto(Pick::MoveIn));
    // The inner call makes the field, the outer one ties its visibility to the form. Hiding it
    // does not empty moveInDetail here.
    s->showWhen(s->text(u"plan-move-in-detail"_s, u"具体的な希望時期（年月）"_s, &m_form.moveInDetail,
                        {.hint = u"例：2027年4月頃"_s}),
                [this] { return m_form.showsMoveInDetail(); });
    s->checkbox(u"plan-school-schedule"_s, PlanOverviewForm::kSchoolCondition.toString(), QString(),
                [this] { return m_form.schoolScheduleCondition; },
                [this](bool on) { m_form.schoolScheduleCondition = on; });
    s->text(u"plan-schedule-note"_s, u"入居時期についての補足（任意）"_s, &m_form.scheduleNote,
            {.maxLines = 2, .hint = u"例：仕事の都合、土地探しから相談したい など"_s});
    s->text(u"plan-memo"_s, u"その他メモ（任意）"_s, &m_form.memo,
            {.maxLines = 3, .hint = u"補足があれば記入"_s, .textInputAction = TextInputAction::Done});
    addFooter(PlanOverviewForm::nextCaption(PlanOverviewForm::next(record, fromLandSearch)));
}

std::function<void()> PlanOverviewScreen::_pickedInto(PlanOverviewForm::Pick pick)
{
    // The pick is copied, as the parameter is gone when the dropdown calls back. record() is asked
    // at that time too.
    return [this, pick] { m_form.writePick(pick, record()); };
}

QWidget *PlanOverviewScreen::nextPage()
{
    // Without a default case the compiler can warn when Next gains a value. The null after the
    // switch is left for a value none of the cases names.
    switch (PlanOverviewForm::next(record(), m_fromLandSearch)) {
    case PlanOverviewForm::Next::LandCondition:
        return InterviewRouter::landCondition(record());
    case PlanOverviewForm::Next::LandSearch:
        return InterviewRouter::landSearchPreference(record(), LandSearchNext::HearingRequest);
    case PlanOverviewForm::Next::HearingRequest:
        return InterviewRouter::hearingRequest(record());
    }
    return nullptr;
}
