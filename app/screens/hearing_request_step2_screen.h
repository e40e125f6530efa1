#pragma once

#include "app_export.h"
#include "interview/wish_page2_form.h"
#include "interview_page.h"

// The second page of wishes ("ポラニカ2"): the plan's budget and move-in time
// for confirmation, then parking and exterior works and the budget wishes.
// Leads to the confirmation page.
class POLANICA_APP_EXPORT HearingRequestStep2Screen final : public InterviewPage
{
    Q_OBJECT

public:
    explicit HearingRequestStep2Screen(HearingFormData &record, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(HearingRequestStep2Screen)

protected:
    void writeForm(HearingFormData &record) const override;
    QWidget *nextPage() override;

private:
    WishPage2Form m_form;
};
