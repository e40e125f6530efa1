/*
 * Holds one string and emits textChanged only when the new value differs from the old one.
 */
#include "text_controller.h"

TextController::TextController(QObject *parent)
    : QObject(parent)
{
}

TextController::TextController(const QString &text, QObject *parent)
    : QObject(parent)
    , m_text(text)
{
}

void TextController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged(m_text);
}
