#pragma once

#include "app_export.h"
#include "form_page.h"
#include "interview/basic_info_form.h"

// Basic information of an interview: the customer, the project site and the
// family. Leads to the plan overview, or to the land search preferences when
// there is no project site.
class POLANICA_APP_EXPORT BasicInfoScreen final : public FormPage<BasicInfoForm>
{
    Q_OBJECT

public:
    // `record` is shared with the interview flow and must outlive the page.
    explicit BasicInfoScreen(HearingFormData &record, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(BasicInfoScreen)

protected:
    QWidget *nextPage() override;

private:
};
