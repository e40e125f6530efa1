/*
 * Paints one elided line of text whose size hints come from the font alone. setText() and
 * setAlignment() store their value and schedule a repaint, and paintEvent() elides the text to the
 * width it finds then.
 */
#include "status_line.h"

#include "app_accessibility.h"

#include <QEvent>
#include <QPainter>

StatusLine::StatusLine(QWidget *parent)
    : QWidget(parent)
{
    AppAccessibility::installFactory();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StatusLine::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // A screen reader hears the new text as the line's name.
    setAccessibleName(text);
    update();
}

void StatusLine::setAlignment(Qt::Alignment alignment)
{
    // Vertical centring is added here, so callers need to pass only the horizontal part.
    m_alignment = alignment | Qt::AlignVCenter;
    update();
}

QSize StatusLine::sizeHint() const
{
    // A width of 0 leaves the line's width to the layout.
    return {0, fontMetrics().height()};
}

QSize StatusLine::minimumSizeHint() const
{
    return sizeHint();
}

void StatusLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    painter.drawText(area, int(m_alignment), fontMetrics().elidedText(m_text, Qt::ElideRight, area.width()));
}

void StatusLine::changeEvent(QEvent *event)
{
    // Only a new font changes the line's height.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
