/*
 * Moves the basic information answers between the record and a plain form, and settles the project
 * site on the way. fromRecord takes the stored texts as they are and replaces only a spouse status
 * or child count that its list does not offer. writeTo trims the texts and derives the entry date,
 * the site and the family summary. The setters keep the two site switches exclusive, while siteRow
 * and writeTo let the missing switch win if a record has both on.
 */
#include "basic_info_form.h"

#include "models/hearing_form_data.h"
#include "utils/clock.h"
#include "utils/text_util.h"

using namespace Qt::StringLiterals;

const ChoiceList &BasicInfoForm::spouseChoices()
{
    // _valueIfInChoices falls back to the first entry, so the empty value must stay first for an
    // unknown status to read as not chosen.
    static const ChoiceList choices{
        {u""_s, u"選択してください"_s},
        {u"あり"_s, u"あり"_s},
        {u"なし"_s, u"なし"_s},
    };
    return choices;
}

const ChoiceList &BasicInfoForm::countChoices()
{
    // With "0" first, a stored count outside the list, such as "7", falls back to "0".
    static const ChoiceList choices{
        {u"0"_s, u"0人"_s}, {u"1"_s, u"1人"_s}, {u"2"_s, u"2人"_s},
        {u"3"_s, u"3人"_s}, {u"4"_s, u"4人"_s}, {u"5"_s, u"5人"_s},
    };
    return choices;
}

BasicInfoForm BasicInfoForm::fromRecord(const HearingFormData &record)
{
    BasicInfoForm form;
    form.customerName = record.customerName;
    form.customerFurigana = record.customerFurigana;
    form.phone = record.phone;
    form.email = record.email;
    form.postalCode = record.postalCode;
    form.currentAddress = record.currentAddress;
    form.projectSite = record.projectSite;
    // Both may be on in a stored record; the page shows that as it is.
    form.sameAsCurrentAddress = record.projectSiteSameAsCurrent;
    form.projectSiteMissing = record.projectSiteMissing;
    form.spouseStatus = _valueIfInChoices(record.spouseStatus, spouseChoices());
    form.childBoyCount = _valueIfInChoices(record.childBoyCount, countChoices());
    form.childGirlCount = _valueIfInChoices(record.childGirlCount, countChoices());
    form.otherFamilyNotes = record.otherFamilyNotes;
    return form;
}

void BasicInfoForm::writeTo(HearingFormData &record) const
{
    // Overwritten on each call, so the record holds the day of the last write, not of the first.
    record.entryDate = _todayString();

    record.customerName = TextUtil::trimmed(customerName);
    record.customerFurigana = TextUtil::trimmed(customerFurigana);
    record.phone = TextUtil::trimmed(phone);
    record.email = TextUtil::trimmed(email);
    record.postalCode = TextUtil::trimmed(postalCode);
    record.currentAddress = TextUtil::trimmed(currentAddress);

    record.projectSiteSameAsCurrent = sameAsCurrentAddress;
    record.projectSiteMissing = projectSiteMissing;
    // Tested before the other switch, which it also turns off in the record: a form with both on
    // is stored with one.
    if (projectSiteMissing) {
        record.projectSite = u"なし"_s;
        record.projectSiteSameAsCurrent = false;
    } else if (sameAsCurrentAddress) {
        // Reads the record's address because that one is already trimmed; this must stay after the
        // assignment to currentAddress above.
        record.projectSite = record.currentAddress;
    } else {
        record.projectSite = TextUtil::trimmed(projectSite);
    }

    record.spouseStatus = spouseStatus;
    record.childBoyCount = childBoyCount;
    record.childGirlCount = childGirlCount;
    record.familyStructure = _buildFamilyStructure();
    record.otherFamilyNotes = TextUtil::trimmed(otherFamilyNotes);
}

void BasicInfoForm::setSameAsCurrentAddress(bool on)
{
    sameAsCurrentAddress = on;
    // Switching off leaves the other switch and the site text alone.
    if (on) {
        projectSiteMissing = false;
        projectSite.clear();
    }
}

void BasicInfoForm::setProjectSiteMissing(bool on)
{
    projectSiteMissing = on;
    if (on) {
        sameAsCurrentAddress = false;
        projectSite.clear();
    }
}

BasicInfoForm::SiteRow BasicInfoForm::siteRow() const
{
    if (projectSiteMissing)
        return SiteRow::MissingNote;
    if (sameAsCurrentAddress)
        return SiteRow::SameAsCurrentNote;
    return SiteRow::Field;
}

QString BasicInfoForm::siteNote() const
{
    switch (siteRow()) {
    case SiteRow::MissingNote:
        return u"計画地は「なし」として扱います"_s;
    case SiteRow::SameAsCurrentNote:
        return u"計画地は「現住所と同じ」として扱います"_s;
    case SiteRow::Field:
        break;
    }
    return {};
}

QString BasicInfoForm::_buildFamilyStructure() const
{
    // Only the summary spells out an empty status; spouseStatus itself is stored empty.
    const QString spouse = spouseStatus.isEmpty() ? u"未選択"_s : spouseStatus;
    return u"配偶者: "_s + spouse + u" / 子ども: 男"_s + childBoyCount + u"人・女"_s + childGirlCount + u"人"_s;
}

QString BasicInfoForm::_valueIfInChoices(const QString &value, const ChoiceList &choices)
{
    if (Choices::contains(choices, value))
        return value;
    return choices.isEmpty() ? QString() : choices.first().value;
}

QString BasicInfoForm::_todayString()
{
    const QDate today = Clock::current().nowLocal().date();
    return u"%1/%2/%3"_s.arg(today.year())
        .arg(today.month(), 2, 10, QLatin1Char('0'))
        .arg(today.day(), 2, 10, QLatin1Char('0'));
}
