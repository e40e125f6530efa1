#pragma once

#include "app_export.h"

#include <QString>
#include <QStringView>

QT_BEGIN_NAMESPACE
class QPushButton;
class QToolButton;
class QWidget;
QT_END_NAMESPACE

// The theme's buttons. Filled and outlined buttons are full-width bars 50
// high; compact ones (dialog actions, buttons in a row) take their own width.
// Text buttons are compact. All are stadiums, take focus by Tab only and show
// the hand cursor.
namespace AppButtons {

POLANICA_APP_EXPORT QPushButton *filled(const QString &text, QWidget *parent = nullptr);
POLANICA_APP_EXPORT QPushButton *outlined(const QString &text, QWidget *parent = nullptr);
POLANICA_APP_EXPORT QPushButton *text(const QString &text, QWidget *parent = nullptr);

// The colour role of a filled button: primary, error for a destructive
// action ("削除"), or tonal (secondaryContainer) for a quieter one.
enum class Tone { Primary, Error, Tonal };
POLANICA_APP_EXPORT void setTone(QPushButton *button, Tone tone);

// 40 high, as wide as the label: the shape of a dialog's actions.
POLANICA_APP_EXPORT void makeCompact(QPushButton *button);

// An 18 px icon before the label, in the label's colour.
POLANICA_APP_EXPORT void setIcon(QPushButton *button, QStringView iconName);

// A 24 px icon in a 40 px round button, with a tooltip.
POLANICA_APP_EXPORT QToolButton *icon(QStringView iconName, const QString &toolTip, QWidget *parent = nullptr);

} // namespace AppButtons
