/*
 * Checks, labels and previews a plot area; an area that is blank after trimming counts as no area
 * and gets neither a stored unit nor a preview.
 */
#include "land_area_input.h"

#include "utils/hearing_value_formatters.h"
#include "utils/text_util.h"

using namespace Qt::StringLiterals;

namespace LandAreaInput {

// Each part is optional, so unfinished input such as "", "." or "12." matches too.
const QRegularExpression &pattern()
{
    // "^\d*\.?\d*$", anchored at the very end: PCRE's "$" would also match
    // before a final line feed.
    static const QRegularExpression expression(QRegularExpression::anchoredPattern(u"\\d*\\.?\\d*"_s));
    return expression;
}

QString refusedText()
{
    return u"数字と小数点（.）で入力してください"_s;
}

QString initialUnit(const QString &storedUnit, const QString &storedArea)
{
    if (units().contains(storedUnit))
        return storedUnit;
    // A number without a known unit gets none, since showing ㎡ would claim something the record
    // does not say.
    return TextUtil::trimmed(storedArea).isEmpty() ? units().first() : QString();
}

QString storedUnit(const QString &area, const QString &unit)
{
    return TextUtil::trimmed(area).isEmpty() ? QString() : unit;
}

QString preview(const QString &area, const QString &unit)
{
    if (TextUtil::trimmed(area).isEmpty())
        return {};
    return u"表示："_s + HearingValueFormatters::formatLandAreaWithBothUnits(area, unit);
}

} // namespace LandAreaInput
