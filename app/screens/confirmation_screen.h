#pragma once

#include "app_export.h"
#include "interview_page.h"
#include "services/hearing_save_action.h"

// The last page of an interview ("仮確認"): the whole record read-only, then
// "保存する" stores it as a saved hearing (the edited one replaced), removes
// the interview's drafts, offers the customer PDF and goes home. The draft
// button keeps it as a draft instead.
class POLANICA_APP_EXPORT ConfirmationScreen final : public InterviewPage
{
    Q_OBJECT

public:
    explicit ConfirmationScreen(HearingFormData &record, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(ConfirmationScreen)

protected:
    // Nothing to copy: the record is complete.
    QWidget *nextPage() override;
    // "保存する".
    void _goNext() override;

private:
    void _onSave();
    void _askPdfExportForCustomer(bool update, std::function<void(bool)> answered);
    void _finish();

    HearingSaveAction m_save;
};
