#pragma once

#include "utils/ordered_string_set.h"

#include <QString>
#include <QStringList>

class HearingFormData;

// The answers of the land condition page (a customer with a plot) and its
// rules, without widgets.
class LandConditionForm
{
public:
    static const QStringList &roadDirections();
    static const QStringList &surveyChoices();
    // The two directions that each stand alone.
    static constexpr QStringView kUnknownDirection = u"わからない";
    static constexpr QStringView kNoPlotYet = u"土地未定";

    static LandConditionForm fromRecord(const HearingFormData &record);

    // The page's copy into the record (its _syncToData): the answers, then
    // the land search answers emptied, as they do not apply with a plot.
    void writeTo(HearingFormData &record) const;

    // A road direction's box changed: "わからない" and "土地未定" stand alone;
    // a side replaces them and goes at the end, so the set keeps the order
    // in which the sides were checked.
    void setRoadDirection(const QString &direction, bool checked);
    // One survey answer at most; unchecking the checked one leaves none.
    void setSurveyRequest(const QString &choice, bool checked);
    // Adds chosen files in order, each path once (exact strings).
    void addAttachments(const QStringList &paths);
    // Removes the first occurrence of `path`.
    void removeAttachment(const QString &path);

    QString areaPreview() const;

    QString location;
    QString area;
    QString areaUnit = QStringLiteral("㎡");
    OrderedStringSet directions;
    QString shape;
    QString roadAccess;
    QString elevation;
    QString existingBuilding;
    QString concerns;
    QString surveyRequest;
    QString surveyOther;
    QStringList attachments;

    friend bool operator==(const LandConditionForm &, const LandConditionForm &) = default;
};
