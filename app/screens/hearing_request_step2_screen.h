#pragma once

#include "app_export.h"
#include "wish_page.h"
#include "interview/wish_page2_form.h"

// The second page of wishes ("ポラニカ2"): the plan's budget and move-in time
// for confirmation, then parking and exterior works and the budget wishes.
// Leads to the confirmation page.
class POLANICA_APP_EXPORT HearingRequestStep2Screen final : public WishPage<WishPage2Form>
{
    Q_OBJECT

public:
    explicit HearingRequestStep2Screen(HearingFormData &record, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(HearingRequestStep2Screen)

protected:
    QWidget *nextPage() override;

private:
};
