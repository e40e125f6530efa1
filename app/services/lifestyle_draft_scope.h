#pragma once

#include <QString>

// The scope of a profile's lifestyle draft: the profile id followed by ":local".
QString lifestyleDraftScope(const QString &profileId);
