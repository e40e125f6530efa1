/*
 * Makes the application's push and tool buttons with shared cursor, focus and size rules, and
 * marks each with dynamic properties that a style sheet can select on. The push button makers go
 * through make() and then set their own size. setTone, makeCompact and setIcon adjust a finished
 * button; the first two change properties and so must have it polished again, while setIcon reads
 * the variant that make() stored.
 */
#include "app_buttons.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"

#include <QPushButton>
#include <QStyle>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFullHeight = 50;
constexpr int kCompactHeight = 40;
constexpr int kIconSize = 18;
// The icon box is 18 + 8 - 4 = 22 wide; with the 4 the button adds itself, the label starts 8
// after the drawn icon.
constexpr int kIconGap = 8;
// QPushButton leaves this much between its icon and its label itself.
constexpr int kStyleIconSpacing = 4;

QPushButton *make(const QString &text, const QString &variant, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setProperty("variant", variant);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    // Inside a dialog, push buttons are auto-default, and Enter could then press one that merely
    // has focus.
    button->setAutoDefault(false);
    return button;
}

// Style sheet rules that select on a property are not evaluated again when it changes, so the
// widget is taken through the style once more.
void repolish(QWidget *widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

namespace AppButtons {

QPushButton *filled(const QString &text, QWidget *parent)
{
    QPushButton *button = make(text, u"filled"_s, parent);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(kFullHeight);
    return button;
}

QPushButton *outlined(const QString &text, QWidget *parent)
{
    QPushButton *button = make(text, u"outlined"_s, parent);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(kFullHeight);
    return button;
}

QPushButton *text(const QString &text, QWidget *parent)
{
    QPushButton *button = make(text, u"text"_s, parent);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setMinimumHeight(kCompactHeight);
    return button;
}

void setTone(QPushButton *button, Tone tone)
{
    // Any other tone stores an empty string, which clears an earlier error or tonal mark.
    button->setProperty("tone", tone == Tone::Error ? u"error"_s : tone == Tone::Tonal ? u"tonal"_s : QString());
    repolish(button);
}

// Works on full-width buttons too: the fixed policy stops them stretching and the minimum height
// falls from 50 to 40.
void makeCompact(QPushButton *button)
{
    button->setProperty("compact", true);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setMinimumHeight(kCompactHeight);
    repolish(button);
}

void setIcon(QPushButton *button, QStringView iconName)
{
    // The colour follows the variant at this moment and is baked into the icon, so a later setTone
    // doesn't recolour it. The second colour is for the disabled state.
    const bool onPrimary = button->property("variant").toString() == u"filled"_s;
    const QColor color = AppColors::color(onPrimary ? AppColors::onPrimary : AppColors::primary);
    button->setIcon(AppIcons::icon(iconName, color, AppColors::withOpacity(AppColors::onSurface,
                                                                           AppColors::disabledContentOpacity)));
    // The icon is drawn at the start of a wider box, which makes the gap.
    button->setIconSize(QSize(kIconSize + kIconGap - kStyleIconSpacing, kIconSize));
}

QToolButton *icon(QStringView iconName, const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setProperty("variant", u"icon"_s);
    button->setIcon(AppIcons::icon(iconName, AppColors::color(AppColors::onSurfaceVariant)));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 40);
    button->setToolTip(toolTip);
    // The button shows no text, so the tool tip also serves as the name a screen reader speaks.
    button->setAccessibleName(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace AppButtons
