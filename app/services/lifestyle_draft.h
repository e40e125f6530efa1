#pragma once

#include "models/hearing_form_data.h"

#include <QString>

#include <utility>

// The machine's lifestyle draft as loaded: a record rebuilt from the stored
// sections and the stage at which it resumes.
class LifestyleDraft final
{
public:
    LifestyleDraft(HearingFormData record, QString stage)
        : m_record(std::move(record))
        , m_stage(std::move(stage))
    {
    }

    const HearingFormData &record() const { return m_record; }
    // "lifestyle" or a step identifier.
    const QString &stage() const { return m_stage; }

private:
    HearingFormData m_record;
    QString m_stage;
};
