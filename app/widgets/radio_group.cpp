/*
 * Keeps the selection as one text and derives every button's checked state from it in sync(),
 * which runs after each change. Clicks and setValue both end there, but only a click that alters
 * the text emits changed.
 */
#include "radio_group.h"

#include <QAbstractButton>

RadioGroup::RadioGroup(QObject *parent)
    : QObject(parent)
{
}

void RadioGroup::addButton(QAbstractButton *button, const QString &value)
{
    button->setCheckable(true);
    // Qt's own exclusivity would keep the selected button from being unchecked by a click.
    button->setAutoExclusive(false);
    m_entries.append(Entry{button, value});
    // The group decides the checked state, not the button's own toggle.
    connect(button, &QAbstractButton::clicked, this, [this, button] { onClicked(button); });
    sync();
}

void RadioGroup::setValue(const QString &value)
{
    m_value = value;
    sync();
}

QAbstractButton *RadioGroup::button(const QString &value) const
{
    for (const Entry &entry : m_entries) {
        if (entry.value == value)
            return entry.button;
    }
    return nullptr;
}

void RadioGroup::onClicked(QAbstractButton *button)
{
    QString clicked;
    for (const Entry &entry : m_entries) {
        if (entry.button == button)
            clicked = entry.value;
    }
    QString next = clicked;
    // A click on selected "a" gives "" if toggleable, else "a" again; sync() then restores the
    // check that Qt has just toggled off.
    if (clicked == m_value)
        next = m_toggleable ? QString() : m_value;
    const bool changedValue = next != m_value;
    m_value = next;
    sync();
    if (changedValue)
        Q_EMIT changed(m_value);
}

void RadioGroup::sync()
{
    for (const Entry &entry : m_entries) {
        // Null once the button has been destroyed, since its entry stays.
        if (entry.button)
            entry.button->setChecked(!m_value.isEmpty() && entry.value == m_value);
    }
}
