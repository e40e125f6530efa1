#pragma once

#include "models/choice.h"

#include <QString>

class HearingFormData;

// The answers of the basic information page and its rules, without widgets:
// filled from the record when the page opens, written back when the user
// moves on, saves a draft or opens the lifestyle page.
class BasicInfoForm
{
public:
    // What stands in place of the project site field.
    enum class SiteRow { Field, SameAsCurrentNote, MissingNote };

    static const ChoiceList &spouseChoices();
    static const ChoiceList &countChoices();

    // The record's answers; a spouse or count that is not among the choices
    // becomes the list's first value.
    static BasicInfoForm fromRecord(const HearingFormData &record);

    // Copies the answers into `record`, in the page's order: the entry date
    // (today), the trimmed texts, the two switches, the project site (なし,
    // the current address, or the typed site), the choices, the family
    // summary and the trimmed notes.
    void writeTo(HearingFormData &record) const;

    // The two switches exclude each other; switching one on clears the site.
    void setSameAsCurrentAddress(bool on);
    void setProjectSiteMissing(bool on);
    SiteRow siteRow() const;
    QString siteNote() const;

    // "配偶者: あり / 子ども: 男1人・女0人"
    QString _buildFamilyStructure() const;
    // `value` when it is the value of one of `choices`, else the first value.
    static QString _valueIfInChoices(const QString &value, const ChoiceList &choices);
    // Today's local date as 2025/03/07, from the replaceable clock.
    static QString _todayString();

    QString customerName;
    QString customerFurigana;
    QString phone;
    QString email;
    QString postalCode;
    QString currentAddress;
    QString projectSite;
    bool sameAsCurrentAddress = false;
    bool projectSiteMissing = false;
    QString spouseStatus;
    QString childBoyCount = QStringLiteral("0");
    QString childGirlCount = QStringLiteral("0");
    QString otherFamilyNotes;

    friend bool operator==(const BasicInfoForm &, const BasicInfoForm &) = default;
};
