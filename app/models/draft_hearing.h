#pragma once

#include "hearing_form_data.h"
#include "utils/json.h"
#include "utils/local_date_time.h"

#include <QString>

// An unfinished interview stored under the digits of its telephone number.
class DraftHearing
{
public:
    DraftHearing(QString phoneKey, QString step, Json basicInfo, Json planOverview,
                 LocalDateTime updatedAt);

    // Throws TypeError on a non-string key member or a non-object section; a
    // missing or unparseable "updatedAt" reads as the current time.
    static DraftHearing fromJson(const Json &json);
    static DraftHearing fromJson(Json &&json);
    Json toJson() const;

    // A fresh record restored from the sections; throws as applyFromSavedJson.
    HearingFormData toFormData() const;

    const QString &phoneKey() const { return m_phoneKey; }
    const QString &step() const { return m_step; }
    const Json &basicInfo() const { return m_basicInfo; }
    const Json &planOverview() const { return m_planOverview; }
    const LocalDateTime &updatedAt() const { return m_updatedAt; }

private:
    QString m_phoneKey;
    QString m_step;
    Json m_basicInfo;
    Json m_planOverview;
    LocalDateTime m_updatedAt;
};
