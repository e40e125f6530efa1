#pragma once

#include "app_export.h"
#include "form_page.h"
#include "interview/land_search_form.h"

// The wishes for a plot still to be found: area, school district, transport,
// land budget and size, sunlight, surroundings and worries. Leads to the plan
// overview when it comes first, else to the first wish page.
class POLANICA_APP_EXPORT LandSearchPreferenceScreen final : public FormPage<LandSearchForm>
{
    Q_OBJECT

public:
    LandSearchPreferenceScreen(HearingFormData &record, bool planOverviewNext, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(LandSearchPreferenceScreen)

protected:
    QWidget *nextPage() override;

private:
    const bool m_planOverviewNext;
};
