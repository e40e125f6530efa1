#pragma once

#include "interview_page.h"

// An input page whose answers are one form value (BasicInfoForm, …): read
// from the record when the page is made, and written into it whenever
// InterviewPage copies. The page binds its controls to m_form.
template <typename Form>
class FormPage : public InterviewPage
{
protected:
    FormPage(HearingFormData &record, const InterviewStep &step, const QString &title, const QString &namePrefix,
             QWidget *parent = nullptr)
        : InterviewPage(record, step, title, namePrefix, parent)
        , m_form(Form::fromRecord(record))
    {
    }

    void writeForm(HearingFormData &record) const final { m_form.writeTo(record); }

    Form m_form;
};
