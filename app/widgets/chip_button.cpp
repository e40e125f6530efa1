/*
 * Draws a checkable chip by hand and sizes it to its text. The checked state drives both: it
 * chooses between fill and border and, when leadingMark() holds, moves the text right to make room
 * for the mark. sizeHint() and paintEvent() work out that text start separately from the same
 * constants, so the two must change together.
 */
#include "chip_button.h"

#include "app_accessibility.h"
#include "focus_navigator.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_typography.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kHeight = 32;
constexpr qreal kRadius = 8.0;
constexpr int kPadding = 16;
constexpr int kPaddingBesideIcon = 8;
constexpr int kIconSize = 18;
constexpr int kIconGap = 8;

} // namespace

ChipButton::ChipButton(const QString &text, bool showsCheckmark, QWidget *parent)
    : QAbstractButton(parent)
    , m_showsCheckmark(showsCheckmark)
{
    AppAccessibility::installFactory();
    setText(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFont(AppTypography::font(AppTypography::labelLarge));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // With a check mark, the checked state changes what sizeHint() returns; without this call the
    // layout would keep the old width.
    connect(this, &QAbstractButton::toggled, this, [this] { updateGeometry(); });
}

ChipButton::~ChipButton() = default;

QSize ChipButton::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // For a text 50 px wide the chip is 16 + 50 + 16 = 82 wide, or 34 + 50 + 16 = 100 with the
    // mark.
    const int start = leadingMark() ? kPaddingBesideIcon + kIconSize + kIconGap : kPadding;
    return QSize(start + textWidth + kPadding, kHeight);
}

QSize ChipButton::minimumSizeHint() const
{
    return sizeHint();
}

void ChipButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px border line on whole pixels, so its straight edges
    // stay sharp and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);

    const bool selected = isChecked();
    const QColor disabled = AppColors::withOpacity(AppColors::onSurface, AppColors::disabledContentOpacity);
    QColor label = AppColors::color(selected ? AppColors::onSecondaryContainer : AppColors::onSurfaceVariant);
    if (!isEnabled())
        label = disabled;

    if (selected) {
        painter.fillPath(shape, isEnabled() ? AppColors::color(AppColors::secondaryContainer)
                                            : AppColors::withOpacity(AppColors::onSurface,
                                                                     AppColors::disabledContainerOpacity));
    } else {
        painter.setPen(QPen(isEnabled() ? AppColors::color(AppColors::outlineVariant)
                                        : AppColors::withOpacity(AppColors::onSurface,
                                                                 AppColors::disabledContainerOpacity),
                            1.0));
        painter.drawPath(shape);
    }
    const bool focused = FocusNavigator::showsFocus(this);
    // Painted over the fill but before the mark and the text, so it does not tint them. Focus
    // shows at the pressed strength, even while the mouse hovers.
    if (isEnabled() && (isDown() || underMouse() || focused)) {
        const qreal opacity = (isDown() || focused) ? AppColors::pressedOpacity : AppColors::hoverOpacity;
        painter.fillPath(shape, AppColors::withOpacity(selected ? AppColors::onSecondaryContainer
                                                                : AppColors::onSurfaceVariant,
                                                       opacity));
    }

    int x = kPadding;
    if (leadingMark()) {
        // Drawn in the label's colour, so the mark dims together with the text when the chip is
        // disabled.
        const QPixmap mark = AppIcons::pixmap(AppIcons::check, kIconSize, label, devicePixelRatioF());
        painter.drawPixmap(kPaddingBesideIcon, (height() - kIconSize) / 2, mark);
        x = kPaddingBesideIcon + kIconSize + kIconGap;
    }
    painter.setPen(label);
    painter.setFont(font());
    painter.drawText(QRect(x, 0, width() - x, height()), int(Qt::AlignLeft | Qt::AlignVCenter), text());
}
