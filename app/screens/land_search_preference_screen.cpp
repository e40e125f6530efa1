/*
 * Builds the form for a customer without a plot, binding each control to a field of m_form, and
 * then leads to one of two pages. The flag given at construction decides both the caption of the
 * filled button and the page nextPage creates, so the two have to be changed together. As on the
 * other form pages, answers reach the record only when the base copies the form.
 */
#include "land_search_preference_screen.h"

#include "interview/land_area_input.h"
#include "interview_router.h"
#include "widgets/form_section.h"

using namespace Qt::StringLiterals;

LandSearchPreferenceScreen::LandSearchPreferenceScreen(HearingFormData &record, bool planOverviewNext,
                                                       QWidget *parent)
    : FormPage(record, InterviewSteps::landSearch, u"土地探し希望入力"_s, u"search"_s, parent)
    , m_planOverviewNext(planOverviewNext)
{
    setObjectName(u"landSearchPreferenceScreen"_s);
    FormSection *s = addSection(u"土地探しのご希望（計画地なし）"_s, u"search-section"_s);
    _field(s, u"search-area"_s, u"希望エリア"_s, &m_form.area);
    _field(s, u"search-school"_s, u"学区の希望"_s, &m_form.school);
    _field(s, u"search-transport"_s, u"駅や交通の希望"_s, &m_form.transport);
    _field(s, u"search-budget"_s, u"土地予算"_s, &m_form.budget);
    s->text(u"search-size"_s, u"希望する土地の広さ"_s, &m_form.size,
            {.keyboardType = KeyboardType::NumberDecimal, .hint = u"例：165"_s,
             .inputFormatters = {TextInputFilter::foldFullWidthDigits(),
                                 TextInputFilter::acceptWhole(LandAreaInput::pattern())},
             .refusedText = LandAreaInput::refusedText()});
    s->radioRow(u"search-size-unit"_s, LandAreaInput::units(), &m_form.sizeUnit);
    // Worked out from the form whenever it is asked for, so it can follow edits of the size and
    // its unit.
    s->line(u"search-size-preview"_s, [this] { return m_form.sizePreview(); }, AppTypography::bodyMedium,
            AppColors::onSurfaceVariant, FormSection::kTileGap);
    // Fixed text with no binding: nothing is asked or stored about the road here.
    s->line(u"search-road"_s, u"道路方位：土地未定"_s, AppTypography::bodyLarge);
    _field(s, u"search-sunlight"_s, u"日当たりの希望"_s, &m_form.sunlight);
    _field(s, u"search-environment"_s, u"静かな環境／利便性などの希望"_s, &m_form.environment);
    s->text(u"search-anxieties"_s, u"土地探しで不安なこと"_s, &m_form.anxieties,
            {.maxLines = 3, .textInputAction = TextInputAction::Newline});
    addFooter(LandSearchForm::nextCaption(planOverviewNext));
}

QWidget *LandSearchPreferenceScreen::nextPage()
{
    // LandSearch tells the plan overview that these preferences are already done. A draft resumed
    // at this step comes in through LandSearchNext::HearingRequest, so the flag is false and the
    // wish page follows.
    if (m_planOverviewNext)
        return InterviewRouter::planOverview(record(), PlanOverviewFrom::LandSearch);
    return InterviewRouter::hearingRequest(record());
}
