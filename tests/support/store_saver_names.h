#pragma once

#include <QString>

// The telephone numbers store_saver gives its drafts: different for every copy
// (NAME, digits only) and round.
namespace StoreSaverNames {

inline QString phone(const QString &name, int round)
{
    return QStringLiteral("090-%1-%2").arg(name).arg(round, 4, 10, QLatin1Char('0'));
}

} // namespace StoreSaverNames
