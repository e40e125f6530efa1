#pragma once

#include "app_export.h"
#include "theme/app_colors.h"
#include "theme/app_typography.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QLabel;
class QWidget;
QT_END_NAMESPACE

// Plain-text labels in a style of the type scale and a colour role; texts
// are never read as markup. Long texts wrap by the program's one rule of
// line breaking (TextLabel).
namespace AppText {

POLANICA_APP_EXPORT QLabel *label(const QString &text, const TextStyle &style, QRgb color = AppColors::onSurface,
                                  QWidget *parent = nullptr);

// A heading: a label whose wrapped lines are balanced (BalancedLabel), so
// that none ends with a character or two alone.
POLANICA_APP_EXPORT QLabel *heading(const QString &text, const TextStyle &style,
                                    QRgb color = AppColors::onSurface, QWidget *parent = nullptr);

// A label whose lines (wrapped, or broken at "\n") stand `style.lineHeight`
// times the size apart (a ParagraphLabel).
POLANICA_APP_EXPORT QLabel *paragraph(const QString &text, const TextStyle &style,
                                      QRgb color = AppColors::onSurface, QWidget *parent = nullptr);
// The same, selectable with the mouse and the keyboard.
POLANICA_APP_EXPORT QLabel *selectableParagraph(const QString &text, const TextStyle &style,
                                                QRgb color = AppColors::onSurface, QWidget *parent = nullptr);
// Replaces the text of a label made by paragraph() or selectableParagraph().
POLANICA_APP_EXPORT void setParagraphText(QLabel *label, const QString &text);

} // namespace AppText
