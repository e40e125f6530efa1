#include "interview_router.h"

#include "models/hearing_form_data.h"
#include "screens/basic_info_screen.h"
#include "screens/lifestyle_intro_screen.h"
#include "utils/interview_changes.h"

#include <QObject>
#include <QWidget>

#include <utility>

using namespace Qt::StringLiterals;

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
        if (m_record && m_record.use_count() == 1)
            InterviewChanges::forget(*m_record);
    }
    Q_DISABLE_COPY_MOVE(RecordOwner)

private:
    std::shared_ptr<HearingFormData> m_record;
};

} // namespace

QWidget *lifestyleIntro(HearingFormData &record, bool returnToCaller, const QString &callerStage)
{
    return new LifestyleIntroScreen(record, returnToCaller, callerStage);
}

QWidget *basicInfo(HearingFormData &record)
{
    return new BasicInfoScreen(record);
}

QWidget *planOverview(HearingFormData &record, bool fromLandSearch)
{
    Q_UNUSED(record);
    Q_UNUSED(fromLandSearch);
    return nullptr;
}

QWidget *landCondition(HearingFormData &record)
{
    Q_UNUSED(record);
    return nullptr;
}

QWidget *landSearchPreference(HearingFormData &record, bool planOverviewNext)
{
    Q_UNUSED(record);
    Q_UNUSED(planOverviewNext);
    return nullptr;
}

QWidget *hearingRequest(HearingFormData &record)
{
    Q_UNUSED(record);
    return nullptr;
}

QWidget *confirmation(HearingFormData &record)
{
    Q_UNUSED(record);
    return nullptr;
}

QWidget *savedHearingsList()
{
    return nullptr;
}

QWidget *forDraftStage(HearingFormData &record, const QString &stage)
{
    if (stage == u"basic_info")
        return basicInfo(record);
    if (stage == u"plan_overview")
        return planOverview(record, false);
    if (stage == u"land_condition")
        return landCondition(record);
    if (stage == u"land_search")
        return landSearchPreference(record, false);
    if (stage == u"hearing_request")
        return hearingRequest(record);
    if (stage == u"confirmation")
        return confirmation(record);
    return lifestyleIntro(record, false, u"basic_info"_s);
}

void adoptRecord(QWidget *page, std::shared_ptr<HearingFormData> record)
{
    if (page)
        new RecordOwner(std::move(record), page);
}

} // namespace InterviewRouter
