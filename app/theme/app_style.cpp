/*
 * Adapts the Fusion style: scroll bars become a bare rounded thumb without arrow buttons, and the
 * dotted focus rectangle is dropped. Everything else passes through to Fusion. Hit testing and
 * painting both take the thumb's place from the same helper, so what is drawn and what can be
 * grabbed stay together; change the geometry there, not in one of the two callers.
 */
#include "app_style.h"

#include "app_colors.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

using namespace Qt::StringLiterals;

namespace {

// The bar is 12 pixels across but the painted thumb 6 or 8, so the area that takes the mouse is
// wider than what is seen.
constexpr int kExtent = 12;
constexpr int kThumbWidth = 6;
constexpr int kThumbWidthActive = 8;
constexpr int kMinThumbLength = 40;

// The thumb's place along the whole bar.
QRect thumbRect(const QStyleOptionSlider &bar)
{
    const bool vertical = bar.orientation == Qt::Vertical;
    const QRect track = bar.rect;
    const int length = vertical ? track.height() : track.width();
    // Widened before subtracting, because the distance between two int limits can overflow an int;
    // the product below is 64-bit for the same reason.
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    int thumb = length;
    if (range > 0) {
        // The thumb's share of the bar is the page's share of the content. A 300 pixel bar with
        // values 0 to 400 and a page step of 200 gives 300 * 200 / 600 = 100; at position 200 it
        // starts at 100, halfway along the 200 pixels left to travel.
        thumb = int(qint64(length) * bar.pageStep / (range + bar.pageStep));
        // The inner qMin keeps the lower bound from passing the upper one on a bar shorter than 40
        // pixels, where the thumb fills the bar.
        thumb = qBound(qMin(kMinThumbLength, length), thumb, length);
    }
    const int start = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                      length - thumb, bar.upsideDown);
    return vertical ? QRect(track.x(), track.y() + start, track.width(), thumb)
                    : QRect(track.x() + start, track.y(), thumb, track.height());
}

} // namespace

AppStyle::AppStyle()
    : QProxyStyle(QStyleFactory::create(u"Fusion"_s))
{
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_ScrollBar_Transient:
        return 1;
    case SH_ScrollBar_LeftClickAbsolutePosition:
        // A click beside the thumb moves by a page instead of jumping to the pointer.
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_ScrollBarExtent)
        return kExtent;
    if (metric == PM_ScrollBarSliderMin)
        return kMinThumbLength;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                               const QWidget *widget) const
{
    // Null when the option is of another type, which then goes to the base style.
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const QRect thumb = thumbRect(*bar);
    const bool vertical = bar->orientation == Qt::Vertical;
    switch (subControl) {
    case SC_ScrollBarSlider:
        return thumb;
    case SC_ScrollBarGroove:
        return bar->rect;
    case SC_ScrollBarSubPage:
        // Corners are inclusive, hence the 1 pixel steps: with the thumb on pixels 100 to 199 of
        // 300, this page area covers 0 to 99 and the other 200 to 299. A thumb at the very start
        // leaves an empty rectangle.
        return vertical ? QRect(bar->rect.topLeft(), QPoint(bar->rect.right(), thumb.top() - 1))
                        : QRect(bar->rect.topLeft(), QPoint(thumb.left() - 1, bar->rect.bottom()));
    case SC_ScrollBarAddPage:
        return vertical ? QRect(QPoint(bar->rect.left(), thumb.bottom() + 1), bar->rect.bottomRight())
                        : QRect(QPoint(thumb.right() + 1, bar->rect.top()), bar->rect.bottomRight());
    default:
        return {};
    }
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    // The focus ring of the application marks the focus; Fusion's dotted
    // rectangle inside the controls would only blur it.
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                  const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Nothing to scroll, so no thumb is painted.
    if (bar->maximum <= bar->minimum)
        return;
    const bool active = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_MouseOver);
    // Does not ask for the mouse to be over the bar, so a held thumb keeps its wide, darker look
    // when the pointer strays off.
    const bool dragging = (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
    const int width = (active || dragging) ? kThumbWidthActive : kThumbWidth;
    const QRect thumb = thumbRect(*bar);
    QRectF shape;
    if (bar->orientation == Qt::Vertical) {
        // Painted 2 pixels short at each end: a 100 pixel thumb shows as 96, while its grab area
        // keeps the full length.
        shape = QRectF(thumb.center().x() - width / 2.0 + 0.5, thumb.top() + 2, width, thumb.height() - 4);
    } else {
        shape = QRectF(thumb.left() + 2, thumb.center().y() - width / 2.0 + 0.5, thumb.width() - 4, width);
    }
    // The painter belongs to the caller, so its pen, brush and hints are put back afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppColors::withOpacity(AppColors::onSurfaceVariant, (active || dragging) ? 0.6 : 0.35));
    painter->drawRoundedRect(shape, width / 2.0, width / 2.0);
    painter->restore();
}
