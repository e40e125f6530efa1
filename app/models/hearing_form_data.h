#pragma once

#include "lifestyle_reflection.h"
#include "utils/json.h"

#include <QString>
#include <QStringList>

// The record of one interview, shared by reference by every page of it.
// Field names are also the JSON keys of the "basicInfo" and "planOverview"
// sections.
class HearingFormData
{
public:
    HearingFormData() = default;

    Json toBasicInfoJson() const;
    Json toPlanOverviewJson() const;

    // Overwrites every field from the two sections, migrating older forms.
    // Throws TypeError when a text or boolean member has the wrong JSON type;
    // callers apply to a fresh record and drop it on failure.
    void applyFromSavedJson(const Json &basicInfo, const Json &planOverview);

    // The plot location suggested from the project site: "" without a site.
    QString planSiteLineForLandLocation() const;

    friend bool operator==(const HearingFormData &, const HearingFormData &) = default;

    LifestyleReflection lifestyleReflection;

    // basicInfo
    QString customerName;
    QString entryDate;
    QString customerFurigana;
    QString phone;
    QString email;
    QString postalCode;
    QString currentAddress;
    QString projectSite;
    bool projectSiteSameAsCurrent = false;
    bool projectSiteMissing = false;
    QString spouseStatus;
    QString childBoyCount = QStringLiteral("0");
    QString childGirlCount = QStringLiteral("0");
    QString familyStructure;
    QString otherFamilyNotes;

    // planOverview
    QString planType = QStringLiteral("新築");
    QString desiredFloors;
    QString desiredFloorsNote;
    QString desiredArea;
    QString desiredBudget;
    QString desiredMoveIn;
    QString otherMemo;
    QString wishBuildingOverall;
    QString wishLayout;
    QString wishLdk;
    QString wishKitchen;
    QString wishBathWashToilet;
    QString wishBedroomKids;
    QString wishStorage;
    QString wishExteriorDesign;
    QString wishParkingExterior;
    QString wishBudget;
    QString wishSchedule;
    QString wishOther;
    QStringList wishAttachments;
    QStringList exteriorImageAttachments;
    QStringList exteriorImageComments;
    QString studyLocation;
    QString familyCloakNear;
    QString moveInTiming;
    QString moveInTimingDetail;
    QString wishScheduleConditions;
    QString editingSavedId;
    QString editingSavedCreatedAtIso;
    QString landLocation;
    QString landArea;
    QString landAreaUnit;
    QStringList landRoadDirections;
    QString landShape;
    QString landDirection;
    QString landRoadAccess;
    QString landElevationDiff;
    QString landExistingBuilding;
    QString landConcerns;
    QString landSurveyRequest;
    QString landSurveyOtherNote;
    QStringList landAttachments;
    QString searchPreferredArea;
    QString searchSchoolDistrict;
    QString searchTransport;
    QString searchLandBudget;
    QString searchLandSize;
    QString searchLandSizeUnit;
    QString searchSunlight;
    QString searchEnvironmentPreference;
    QString searchAnxieties;

    // The files an attachment list names, as stored and in order: each
    // element's text (JSON of what is not a string), blank ones left out.
    static QStringList attachmentPaths(const Json *list);

private:
    static QStringList _strings(const Json *value);
    void _migrateLegacyWishes();
};
