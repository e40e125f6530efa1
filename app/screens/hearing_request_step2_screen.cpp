/*
 * Fills the second page of wishes from top to bottom: two plan lines read from the record, one
 * block for each category key over the page's own form, then the footer.
 */
#include "hearing_request_step2_screen.h"

#include "interview_router.h"
#include "widgets/form_section.h"

using namespace Qt::StringLiterals;

HearingRequestStep2Screen::HearingRequestStep2Screen(HearingFormData &record, QWidget *parent)
    : WishPage(record, InterviewSteps::hearingRequest, u"ポラニカ2"_s, u"wish2"_s, parent)
{
    setObjectName(u"hearingRequestStep2Screen"_s);
    FormSection *plan = addSection(u"予算・入居時期の確認"_s, u"wish2-plan"_s);
    // Read from the record on every refresh; this page cannot change them.
    plan->line(u"wish2-budget"_s, [this] { return WishPage2Form::budgetLine(this->record()); }, AppTypography::bodyLarge);
    plan->line(u"wish2-move-in"_s, [this] { return WishPage2Form::moveInLine(this->record()); }, AppTypography::bodyLarge,
               AppColors::onSurface, FormSection::kTileGap * 2);
    for (const QString &key : WishPage2Form::categoryKeys())
        addWishCategory(m_form.wishes, key);
    // The footer comes last because each part is added below the ones before it.
    addFooter(u"確認へ"_s);
}

QWidget *HearingRequestStep2Screen::nextPage()
{
    return InterviewRouter::confirmation(record());
}
