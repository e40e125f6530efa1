#pragma once

#include "app_export.h"
#include "form_page.h"
#include "interview/land_condition_form.h"

class AttachmentList;
// The plot of a customer who has one: where it lies, its area, the sides on
// which a road runs, its shape and level, an existing building, concerns,
// the survey wish and attached plot documents. Leads to the first wish page.
class POLANICA_APP_EXPORT LandConditionScreen final : public FormPage<LandConditionForm>
{
    Q_OBJECT

public:
    explicit LandConditionScreen(HearingFormData &record, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(LandConditionScreen)

protected:
    QWidget *nextPage() override;

private:
    // Lets the user choose plot documents and adds them, each path once.
    void _pickLandAttachments();

};
