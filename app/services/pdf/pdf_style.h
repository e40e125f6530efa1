/*
 * Holds the layout's lengths and colours as compile-time constants, which all including files
 * share as single definitions.
 */
#pragma once

#include <QMarginsF>
#include <QRgb>
#include <QSizeF>

// Measures and colours of the customer document. Lengths are in points.
namespace PdfStyle {

// A4 portrait, exactly.
inline constexpr QSizeF kPageSize{595.2756, 841.8898};

inline constexpr qreal kPageMargin = 24;

// Colours are written 0xRRGGBB, which leaves a QRgb's top byte, alpha, at 0: code that honours
// alpha would take them for fully transparent.
inline constexpr QRgb kText = 0x000000;
inline constexpr QRgb kGrey = 0x616161;
inline constexpr QRgb kHairline = 0xE0E0E0;
inline constexpr QRgb kMemoBorder = 0xBDBDBD;
inline constexpr QRgb kBandFill = 0xEAF3FF;
inline constexpr QRgb kHeaderFill = 0xF7FAFB;
inline constexpr QRgb kTickBorder = 0x3568A8;

inline constexpr qreal kTitleSize = 18;
inline constexpr qreal kBandTitleSize = 12.5;
inline constexpr qreal kLabelSize = 9.5;
inline constexpr qreal kValueSize = 11;
inline constexpr qreal kFooterSize = 9;

inline constexpr qreal kCornerRadius = 4;

// Key/value line: label, gap, value lines with extra spacing, space below.
inline constexpr qreal kLabelGap = 2;
inline constexpr qreal kValueLineSpacing = 2.2;
inline constexpr qreal kKeyValueSpaceBelow = 8;

// QMarginsF takes left, top, right, bottom, in that order.
inline constexpr QMarginsF kBandPadding{10, 7, 10, 7};
inline constexpr QMarginsF kHeaderPadding{10, 10, 10, 10};
inline constexpr qreal kHeaderBorder = 0.8;
inline constexpr QMarginsF kCardPadding{10, 9, 10, 3};
inline constexpr qreal kCardBorder = 0.5;

// The bottom is small because the last item also brings its kReviewItemSpaceBelow: 8 + 3 = 11
// points remain under it.
inline constexpr QMarginsF kReviewPadding{10, 9, 10, 3};
inline constexpr qreal kReviewBorder = 0.8;
inline constexpr qreal kTickSize = 10;
inline constexpr qreal kTickBorderWidth = 1.2;
inline constexpr qreal kTickOffset = 3;
inline constexpr qreal kTickTextGap = 8;
inline constexpr qreal kReviewLineSpacing = 2;
inline constexpr qreal kReviewItemSpaceBelow = 8;

// These values depend on one another: nine strips of 24.2 make 217.8, and two borders of 0.9 bring
// that to 219.6, just within the height of 220. A taller strip or one more of them needs a taller
// box.
inline constexpr qreal kMemoHeight = 220;
inline constexpr qreal kMemoBorderWidth = 0.9;
inline constexpr int kMemoStrips = 9;
inline constexpr qreal kMemoStripHeight = 24.2;
inline constexpr qreal kMemoRuleWidth = 0.7;

// Vertical gaps of the body.
inline constexpr qreal kGapAfterTitle = 12;
inline constexpr qreal kGapAfterHeader = 12;
inline constexpr qreal kGapAfterSection = 10;
inline constexpr qreal kGapAfterWishes = 12;
inline constexpr qreal kGapAfterBand = 8;
inline constexpr qreal kGapAfterReview = 12;

} // namespace PdfStyle
