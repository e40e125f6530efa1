#pragma once

#include "app_export.h"
#include "form_page.h"
#include "interview/plan_overview_form.h"

// The outline of the building plan: kind of plan, floors, floor area,
// budget, move-in timing and a memo. Leads to the land page that fits, or to
// the wish pages when the land search came first.
class POLANICA_APP_EXPORT PlanOverviewScreen final : public FormPage<PlanOverviewForm>
{
    Q_OBJECT

public:
    // `fromLandSearch`: opened by the land search preferences of a customer
    // without a plot, so they are not asked again.
    PlanOverviewScreen(HearingFormData &record, bool fromLandSearch, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(PlanOverviewScreen)

protected:
    QWidget *nextPage() override;

private:
    // A pick of one of the dropdowns goes into the record at once.
    std::function<void()> _pickedInto(PlanOverviewForm::Pick pick);

    const bool m_fromLandSearch;
};
