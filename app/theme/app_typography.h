#pragma once

#include "app_export.h"

#include <QFont>
#include <QString>
#include <QStringList>

// One step of the type scale: size in logical pixels, weight (100 to 900) and
// line height as a multiple of the size.
struct TextStyle
{
    int pixelSize;
    int weight;
    qreal lineHeight;
};

// The type scale of the theme. The four styles that carry meaning across the
// pages (headlineSmall, titleMedium, bodyLarge, labelLarge) replace the
// Material defaults; the others are the Material defaults.
namespace AppTypography {

inline constexpr TextStyle headlineSmall{22, 700, 1.35};
inline constexpr TextStyle titleLarge{22, 400, 28.0 / 22.0};
inline constexpr TextStyle titleMedium{17, 700, 1.3};
inline constexpr TextStyle titleSmall{14, 500, 20.0 / 14.0};
inline constexpr TextStyle bodyLarge{16, 400, 1.45};
inline constexpr TextStyle bodyMedium{14, 400, 20.0 / 14.0};
inline constexpr TextStyle bodySmall{12, 400, 16.0 / 12.0};
inline constexpr TextStyle labelLarge{15, 600, 1.25};
inline constexpr TextStyle labelMedium{12, 500, 16.0 / 12.0};
inline constexpr TextStyle labelSmall{11, 500, 16.0 / 11.0};

// Typed text of the text fields and the selected text of the drop-down lists.
inline constexpr TextStyle input{16, 400, 1.4};
// Hints inside empty text fields.
inline constexpr TextStyle hint{15, 400, 1.4};
// Labels of filled and outlined buttons.
inline constexpr TextStyle button{16, 600, 1.25};
// Title of the application bar.
inline constexpr TextStyle appBarTitle{18, 600, 1.3};

// The interface font family, Noto Sans JP once AppTheme has registered it.
POLANICA_APP_EXPORT QString fontFamily();
// The bundled family first, then the systems' emoji faces for what it lacks.
POLANICA_APP_EXPORT QStringList fontFamilies();

// The application font at the style's size and weight.
POLANICA_APP_EXPORT QFont font(const TextStyle &style);

// `style` with another size, keeping its weight and line height.
constexpr TextStyle withSize(TextStyle style, int pixelSize)
{
    style.pixelSize = pixelSize;
    return style;
}

} // namespace AppTypography
