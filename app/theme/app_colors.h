#pragma once

#include <QColor>
#include <QRgb>

// The light Material 3 colour scheme ("tonal spot") generated from the seed
// colour, by role. Widgets and the style sheet name roles; no other code holds
// colour values.
namespace AppColors {

inline constexpr QRgb seed = 0xFF2B5F6B;

inline constexpr QRgb primary = 0xFF006879;
inline constexpr QRgb onPrimary = 0xFFFFFFFF;
inline constexpr QRgb primaryContainer = 0xFFA9EDFF;
inline constexpr QRgb onPrimaryContainer = 0xFF004E5C;
inline constexpr QRgb secondary = 0xFF4B6268;
inline constexpr QRgb onSecondary = 0xFFFFFFFF;
inline constexpr QRgb secondaryContainer = 0xFFCEE7EE;
inline constexpr QRgb onSecondaryContainer = 0xFF334A50;
inline constexpr QRgb tertiary = 0xFF565D7E;
inline constexpr QRgb tertiaryContainer = 0xFFDDE1FF;
inline constexpr QRgb error = 0xFFBA1A1A;
inline constexpr QRgb onError = 0xFFFFFFFF;
inline constexpr QRgb errorContainer = 0xFFFFDAD6;
inline constexpr QRgb surface = 0xFFF5FAFC;
inline constexpr QRgb onSurface = 0xFF171C1E;
inline constexpr QRgb onSurfaceVariant = 0xFF3F484B;
inline constexpr QRgb outline = 0xFF6F797B;
inline constexpr QRgb outlineVariant = 0xFFBFC8CB;
inline constexpr QRgb surfaceContainerLowest = 0xFFFFFFFF;
inline constexpr QRgb surfaceContainerLow = 0xFFEFF4F6;
inline constexpr QRgb surfaceContainer = 0xFFE9EFF1;
inline constexpr QRgb surfaceContainerHigh = 0xFFE4E9EB;
inline constexpr QRgb surfaceContainerHighest = 0xFFDEE3E5;
inline constexpr QRgb inverseSurface = 0xFF2B3133;
inline constexpr QRgb inverseOnSurface = 0xFFECF2F4;
inline constexpr QRgb inversePrimary = 0xFF84D2E6;
inline constexpr QRgb scrim = 0xFF000000;

// Background of the lifestyle cards, set apart from the plain section cards.
inline constexpr QRgb lifestyleCard = 0xFFF3F5EF;

// The kind chips of the saved answers list: white bold text on blue for a
// saved interview, on orange for a draft (both dark enough for white text).
inline constexpr QRgb savedChip = 0xFF1565C0;
inline constexpr QRgb draftChip = 0xFFC25100;

// Opacities the components use on top of the roles.
inline constexpr qreal disabledContainerOpacity = 0.12;
inline constexpr qreal disabledContentOpacity = 0.38;
inline constexpr qreal cardBorderOpacity = 0.60;
inline constexpr qreal inputFillOpacity = 0.45;
inline constexpr qreal hintOpacity = 0.75;
inline constexpr qreal scrimOpacity = 0.32;
inline constexpr qreal hoverOpacity = 0.08;
inline constexpr qreal pressedOpacity = 0.10;

// The role with its alpha scaled by `opacity` (0 to 1).
inline QColor withOpacity(QRgb role, qreal opacity)
{
    QColor color = QColor::fromRgba(role);
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

inline QColor color(QRgb role)
{
    return QColor::fromRgba(role);
}

} // namespace AppColors
