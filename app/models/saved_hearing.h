#pragma once

#include "hearing_form_data.h"
#include "utils/json.h"
#include "utils/local_date_time.h"

#include <QString>

#include <optional>

// A finished interview as it is stored: its two sections kept as JSON so that
// stored data is shown and written back without being re-encoded.
class SavedHearing
{
public:
    SavedHearing(QString id, LocalDateTime createdAt, Json basicInfo, Json planOverview);

    // `createdAt` defaults to the current local time.
    static SavedHearing createNew(const HearingFormData &record, const QString &id,
                                  std::optional<LocalDateTime> createdAt = std::nullopt);
    // Throws FormatError or TypeError on a missing or ill-typed member.
    static SavedHearing fromJson(const Json &json);
    static SavedHearing fromJson(Json &&json);
    Json toJson() const;

    HearingFormData toFormData() const;

    const QString &id() const { return m_id; }
    const LocalDateTime &createdAt() const { return m_createdAt; }
    const Json &basicInfo() const { return m_basicInfo; }
    const Json &planOverview() const { return m_planOverview; }

    // Read from basicInfo; a value of the wrong type throws TypeError.
    QString customerName() const;
    QString projectSite() const;
    QString currentAddress() const;
    bool projectSiteSameAsCurrent() const;
    bool projectSiteMissing() const;
    QString displayCustomerName() const;
    QString displayProjectSite() const;

private:
    QString m_id;
    LocalDateTime m_createdAt;
    Json m_basicInfo;
    Json m_planOverview;
};
