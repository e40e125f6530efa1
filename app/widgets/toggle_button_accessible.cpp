/*
 * Reports a button's toggle state to assistive technology and turns its toggle and press actions
 * into clicks. Other actions and texts are left to QAccessibleWidget.
 */
#include "toggle_button_accessible.h"

#include <QAbstractButton>

ToggleButtonAccessible::ToggleButtonAccessible(QAbstractButton *button, QAccessible::Role role)
    : QAccessibleWidget(button, role)
{
}

QAbstractButton *ToggleButtonAccessible::button() const
{
    // The cast holds because the constructor takes nothing but a QAbstractButton.
    return static_cast<QAbstractButton *>(widget());
}

QAccessible::State ToggleButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const QAbstractButton *toggle = button();
    state.checkable = true;
    state.checked = toggle->isChecked();
    state.pressed = toggle->isDown();
    return state;
}

QString ToggleButtonAccessible::text(QAccessible::Text t) const
{
    // An accessible name set on the widget wins; the button's text only stands in for a missing
    // one.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return button()->text();
    return QAccessibleWidget::text(t);
}

QStringList ToggleButtonAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << toggleAction();
    return names + QAccessibleWidget::actionNames();
}

void ToggleButtonAccessible::doAction(const QString &actionName)
{
    if (actionName == toggleAction() || actionName == pressAction()) {
        // UI Automation's Invoke pattern presses, its Toggle pattern and AT-SPI toggle.
        if (widget()->isEnabled())
            button()->click();
        // Also reached for a disabled button, so the base class sees neither action.
        return;
    }
    QAccessibleWidget::doAction(actionName);
}
