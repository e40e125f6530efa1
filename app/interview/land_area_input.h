#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The area of a plot as the two land pages take it: a plain decimal number
// and a unit chosen beside it.
namespace LandAreaInput {

inline const QStringList &units()
{
    static const QStringList list{QStringLiteral("㎡"), QStringLiteral("坪")};
    return list;
}

// What the area field accepts as a whole: ASCII digits with at most one point.
const QRegularExpression &pattern();
// Said under the field when a character of another kind is typed.
QString refusedText();

// The unit to show for a stored area and unit: a known unit as it is; none
// for an area stored without one; "㎡" for a new, empty area.
QString initialUnit(const QString &storedUnit, const QString &storedArea);

// The unit to store: none without an area.
QString storedUnit(const QString &area, const QString &unit);

// "表示：" and the area in both units, or "" while no area is typed.
QString preview(const QString &area, const QString &unit);

} // namespace LandAreaInput
