#pragma once

#include "app_export.h"

#include <QPalette>
#include <QString>

QT_BEGIN_NAMESPACE
class QApplication;
QT_END_NAMESPACE

// The application's single light theme: the palette and the style sheet built
// from the colour roles of AppColors and the type scale of AppTypography, and
// the bundled interface font.
namespace AppTheme {

// Registers the bundled Noto Sans JP faces from <assetsDir>/fonts/ and points
// AppIcons at <assetsDir>/icons/. False when a font could not be registered
// (the interface then falls back to the system's fonts).
POLANICA_APP_EXPORT bool registerAssets(const QString &assetsDir);

POLANICA_APP_EXPORT QPalette palette();
POLANICA_APP_EXPORT QString styleSheet();

// Applies style, palette, font and style sheet to the whole application.
POLANICA_APP_EXPORT void apply(QApplication &application);

} // namespace AppTheme
