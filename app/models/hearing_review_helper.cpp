/*
 * Turns the gaps in a record into questions for the customer and supplies the placeholder for a
 * blank text. Each check stands alone and adds at most one question, so the list follows the order
 * of the checks.
 */
#include "hearing_review_helper.h"

#include "models/hearing_form_data.h"
#include "utils/row.h"
#include "utils/text_util.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace HearingReviewHelper {

QString _v(QStringView text)
{
    QString value = TextUtil::trimmed(text);
    if (value.isEmpty())
        return QString::fromUtf16(kUnansweredText);
    return value;
}

QStringList buildSelfReviewItems(const HearingFormData &record)
{
    const LifestyleReflection &reflection = record.lifestyleReflection;
    QStringList items;
    if (TextUtil::isBlank(reflection.opening))
        items.append(u"新しい家で、どんな時間を過ごせたらうれしいか"_s);
    if (TextUtil::isBlank(reflection.values))
        items.append(u"その時間に、何を大切にしたいか"_s);
    const bool anyHobby = std::any_of(reflection.hobbies.cbegin(), reflection.hobbies.cend(),
                                      [](const LifestyleHobby &hobby) { return hobby.hasAnswer(); });
    if (!anyHobby)
        items.append(u"ご家族それぞれが楽しみたいことは何か"_s);
    if (TextUtil::isBlank(record.desiredBudget))
        items.append(u"暮らしの希望と費用のバランスをどう考えるか"_s);
    // A record marked as having no site gets this question even if projectSite still holds text.
    if (record.projectSiteMissing || TextUtil::isBlank(record.projectSite))
        items.append(u"自分たちにとって暮らしやすい場所はどこか"_s);
    // Reached with an empty list only when none of the five checks fired.
    if (items.isEmpty())
        items.append(u"今の回答を読み返し、家族で話してみたいことはあるか"_s);
    return items;
}

} // namespace HearingReviewHelper
