#pragma once

#include <QAccessibleWidget>

QT_BEGIN_NAMESPACE
class QAbstractButton;
QT_END_NAMESPACE

// What assistive technology reads of a toggle tile or chip: a check box, or a
// radio button when it stands for one choice of a set.
//
// Its toggle (and press) action clicks the button, as the mouse or the Space
// key does. Qt's own interface only flipped the checked state, which pages and
// RadioGroup never heard of: they act on clicked(), the user's change, and
// not on toggled(), which their own updates of the state emit too.
class ToggleButtonAccessible final : public QAccessibleWidget
{
public:
    ToggleButtonAccessible(QAbstractButton *button, QAccessible::Role role);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    QAbstractButton *button() const;
};
