/*
 * Draws a 270-degree arc whose start angle comes from an endless animation running from 0 to 360
 * degrees once a second. Each new value only requests a repaint, and paintEvent reads the angle
 * back from the animation, so no angle is stored here.
 */
#include "progress_spinner.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr qreal kStroke = 4.0;
constexpr int kTurnMs = 1000;

} // namespace

ProgressSpinner::ProgressSpinner(int diameter, QColor color, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_color(std::move(color))
    , m_turn(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("progressSpinner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(diameter, diameter);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(kTurnMs);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

QSize ProgressSpinner::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void ProgressSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void ProgressSpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_turn->stop();
}

void ProgressSpinner::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, kStroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The pen reaches 2 px outside its path; with 1 px to spare the inset is 3, so a 40 px widget
    // draws a 34 px circle.
    const qreal inset = kStroke / 2 + 1;
    const QRectF circle = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Negated below to turn clockwise: at 90 degrees the arc starts at -1440, six o'clock.
    const qreal angle = m_turn->currentValue().toReal();
    // Qt counts sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(circle, int(-angle * 16), int(270 * 16));
}
