#pragma once

#include <QString>

class HearingFormData;

// The answers of the land search preference page (a customer still looking
// for a plot) and its rules, without widgets.
class LandSearchForm
{
public:
    static LandSearchForm fromRecord(const HearingFormData &record);

    // The page's copy into the record (its _syncToData): the answers, then
    // every land condition answer emptied, as they do not apply without a
    // plot (the older single road direction included).
    void writeTo(HearingFormData &record) const;

    QString sizePreview() const;
    // The caption of the button that moves on.
    static QString nextCaption(bool planOverviewNext);

    QString area;
    QString school;
    QString transport;
    QString budget;
    QString size;
    QString sizeUnit = QStringLiteral("㎡");
    QString sunlight;
    QString environment;
    QString anxieties;

    friend bool operator==(const LandSearchForm &, const LandSearchForm &) = default;
};
