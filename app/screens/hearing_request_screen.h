#pragma once

#include "app_export.h"
#include "interview/wish_page_form.h"
#include "interview_page.h"

class AttachmentList;

// The first page of wishes ("ポラニカ1"): eight wish categories with the study
// and family cloak follow-ups and exterior pictures, then the writers' free
// texts with attached documents. Leads to the second page of wishes.
class POLANICA_APP_EXPORT HearingRequestScreen final : public InterviewPage
{
    Q_OBJECT

public:
    explicit HearingRequestScreen(HearingFormData &record, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(HearingRequestScreen)

protected:
    void writeForm(HearingFormData &record) const override;
    QWidget *nextPage() override;

private:
    void addFollowUp(FormSection *section, const QString &name, const QString &question, const QStringList &options,
                     QString *selected, const QString &noteLabel, const QString &noteHint, QString *note,
                     std::function<bool()> shown);
    void _pickWishAttachments();
    void _pickExteriorAttachments();

    WishPageForm m_form;
};
