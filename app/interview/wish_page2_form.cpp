/*
 * Moves two wish categories between the record and the page by giving categoryKeys to WishAnswers,
 * which remembers the keys for writing back. The two display lines read the record directly and
 * bypass the form.
 */
#include "wish_page2_form.h"

#include "models/hearing_form_data.h"

using namespace Qt::StringLiterals;

const QStringList &WishPage2Form::categoryKeys()
{
    static const QStringList keys{u"parkingExterior"_s, u"budget"_s};
    return keys;
}

WishPage2Form WishPage2Form::fromRecord(const HearingFormData &record)
{
    WishPage2Form form;
    form.wishes = WishAnswers::fromRecord(record, categoryKeys());
    return form;
}

void WishPage2Form::writeTo(HearingFormData &record) const
{
    wishes.writeTo(record);
}

QString WishPage2Form::budgetLine(const HearingFormData &record)
{
    // Only an empty string counts as unanswered; a value of spaces is shown as it is.
    return u"希望予算："_s + (record.desiredBudget.isEmpty() ? u"未入力"_s : record.desiredBudget);
}

QString WishPage2Form::moveInLine(const HearingFormData &record)
{
    return u"入居希望時期："_s + (record.desiredMoveIn.isEmpty() ? u"未入力"_s : record.desiredMoveIn);
}
