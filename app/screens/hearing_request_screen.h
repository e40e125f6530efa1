#pragma once

#include "app_export.h"
#include "wish_page.h"
#include "interview/wish_page_form.h"

class AttachmentList;

// The first page of wishes ("ポラニカ1"): eight wish categories with the study
// and family cloak follow-ups and exterior pictures, then the writers' free
// texts with attached documents. Leads to the second page of wishes.
class POLANICA_APP_EXPORT HearingRequestScreen final : public WishPage<WishPageForm>
{
    Q_OBJECT

public:
    explicit HearingRequestScreen(HearingFormData &record, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(HearingRequestScreen)

protected:
    QWidget *nextPage() override;

private:
    void addFollowUp(FormSection *section, const QString &name, const QString &question, const QStringList &options,
                     QString *selected, const QString &noteLabel, const QString &noteHint, QString *note,
                     std::function<bool()> shown);
    void _pickWishAttachments();
    void _pickExteriorAttachments();

};
