#include "card.h"

#include "app_accessibility.h"
#include "theme/app_colors.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

Card::Card(QWidget *parent)
    : QFrame(parent)
    , m_color(AppColors::color(AppColors::surfaceContainerLow))
{
    // A group for assistive technology, named by the one who makes it.
    AppAccessibility::installFactory();
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_NoSystemBackground);
    // Room for the border, so children never paint over it.
    setContentsMargins(1, 1, 1, 1);
}

void Card::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void Card::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1 px pen is centred on the path: at 0.5 it covers exactly the pixel from 0 to 1 and
    // stays sharp.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outer, kRadius, kRadius);
    painter.fillPath(shape, m_color);
    painter.setPen(QPen(AppColors::withOpacity(AppColors::outlineVariant, AppColors::cardBorderOpacity), 1.0));
    painter.drawPath(shape);
}
