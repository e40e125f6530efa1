/*
 * Turns an interview destination into a newly made page, so that callers choose a page by function
 * and enum and never touch its class. The pages come back without a parent, so the caller has to
 * show them or delete them. An interview page works on the record by reference, which means the
 * record has to outlive it; adoptRecord ties that lifetime to a page. forDraftStage goes the other
 * way, from the stage text of a draft back to one of these functions.
 */
#include "interview_router.h"

#include "models/hearing_form_data.h"
#include "models/interview_changes.h"
#include "models/interview_step.h"
#include "screens/basic_info_screen.h"
#include "screens/confirmation_screen.h"
#include "screens/hearing_request_screen.h"
#include "screens/hearing_request_step2_screen.h"
#include "screens/land_condition_screen.h"
#include "screens/land_search_preference_screen.h"
#include "screens/lifestyle_intro_screen.h"
#include "screens/plan_overview_screen.h"
#include "screens/saved_hearing_detail_screen.h"
#include "screens/saved_hearings_list_screen.h"

#include <QObject>
#include <QWidget>

#include <utility>

namespace InterviewRouter {

namespace {

// Keeps a record alive for as long as the page it is parented to.
class RecordOwner final : public QObject
{
public:
    RecordOwner(std::shared_ptr<HearingFormData> record, QObject *parent)
        : QObject(parent)
        , m_record(std::move(record))
    {
    }
    ~RecordOwner() override
    {
        // A count of 1 means this owner holds the last reference, so the tracked changes are
        // dropped with the record; with 2 or more another flow still uses it and they stay. It has
        // to happen in the body, while m_record still keeps the object alive.
        if (m_record && m_record.use_count() == 1)
            InterviewChanges::forget(*m_record);
    }
    Q_DISABLE_COPY_MOVE(RecordOwner)

private:
    std::shared_ptr<HearingFormData> m_record;
};

} // namespace

QWidget *lifestyleIntro(HearingFormData &record, LifestyleMode mode, const QString &callerStage)
{
    return new LifestyleIntroScreen(record, mode == LifestyleMode::ReturnToCaller, callerStage);
}

QWidget *basicInfo(HearingFormData &record)
{
    return new BasicInfoScreen(record);
}

QWidget *planOverview(HearingFormData &record, PlanOverviewFrom from)
{
    return new PlanOverviewScreen(record, from == PlanOverviewFrom::LandSearch);
}

QWidget *landCondition(HearingFormData &record)
{
    return new LandConditionScreen(record);
}

QWidget *landSearchPreference(HearingFormData &record, LandSearchNext next)
{
    return new LandSearchPreferenceScreen(record, next == LandSearchNext::PlanOverview);
}

QWidget *hearingRequest(HearingFormData &record)
{
    return new HearingRequestScreen(record);
}

QWidget *hearingRequestStep2(HearingFormData &record)
{
    return new HearingRequestStep2Screen(record);
}

QWidget *confirmation(HearingFormData &record)
{
    return new ConfirmationScreen(record);
}

QWidget *savedHearingsList()
{
    return new SavedHearingsListScreen;
}

QWidget *savedHearingDetail(const SavedHearing &saved)
{
    return new SavedHearingDetailScreen(saved);
}

QWidget *forDraftStage(HearingFormData &record, const QString &stage)
{
    const InterviewStep *step = InterviewSteps::find(stage);
    // A stage that find does not know gives a null step, which is treated like the lifestyle step:
    // both leave the switch and open the lifestyle page as the start of an interview.
    switch (step ? step->page : InterviewStep::Page::Lifestyle) {
    case InterviewStep::Page::BasicInfo:
        return basicInfo(record);
    case InterviewStep::Page::PlanOverview:
        return planOverview(record, PlanOverviewFrom::BasicInfo);
    case InterviewStep::Page::LandCondition:
        return landCondition(record);
    case InterviewStep::Page::LandSearch:
        return landSearchPreference(record, LandSearchNext::HearingRequest);
    case InterviewStep::Page::HearingRequest:
        return hearingRequest(record);
    case InterviewStep::Page::Confirmation:
        return confirmation(record);
    case InterviewStep::Page::Lifestyle:
        break;
    }
    return lifestyleIntro(record, LifestyleMode::Interview, InterviewSteps::basicInfo.idText());
}

void adoptRecord(QWidget *page, std::shared_ptr<HearingFormData> record)
{
    // The owner is a child of the page, so Qt deletes it in the widget's base destructor, after
    // the page's own destructor has run and may still have used the record. With a null page
    // nobody adopts the record, and this reference ends on return.
    if (page)
        new RecordOwner(std::move(record), page);
}

} // namespace InterviewRouter
