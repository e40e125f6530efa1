/*
 * Joins profile id and suffix: "common" gives "common:local".
 */
#include "lifestyle_draft_scope.h"

using namespace Qt::StringLiterals;

QString lifestyleDraftScope(const QString &profileId)
{
    return profileId + u":local"_s;
}
