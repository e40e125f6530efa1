#pragma once

#include "app_export.h"
#include "interview/land_search_form.h"
#include "interview_page.h"

// The wishes for a plot still to be found: area, school district, transport,
// land budget and size, sunlight, surroundings and worries. Leads to the plan
// overview when it comes first, else to the first wish page.
class POLANICA_APP_EXPORT LandSearchPreferenceScreen final : public InterviewPage
{
    Q_OBJECT

public:
    LandSearchPreferenceScreen(HearingFormData &record, bool planOverviewNext, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(LandSearchPreferenceScreen)

protected:
    void writeForm(HearingFormData &record) const override;
    QWidget *nextPage() override;

private:

    LandSearchForm m_form;
    const bool m_planOverviewNext;
};
