#pragma once

#include <QString>

namespace AssetLocator {

// The folder of the assets delivered with the application. The program is
// shipped as <bin>/polanica, <bin>/data/<application library> and
// <bin>/data/assets, so this is "assets" beside the module that holds this
// code; <program folder>/data/assets when that module cannot be told.
QString assetsDir();

} // namespace AssetLocator
