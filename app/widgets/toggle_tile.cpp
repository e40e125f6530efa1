/*
 * Lays out and paints a checkable row: a square kept free at one end for a control that a subclass
 * draws, with title and subtitle labels beside it. The layout places the labels held by m_texts,
 * while the control is no widget and is painted into the space left empty. A change of subtitle or
 * density goes through updateLayout(), which sets the margins and a minimum height that both size
 * hints and heightForWidth() use as their floor.
 */
#include "toggle_tile.h"

#include "app_accessibility.h"
#include "app_text.h"
#include "focus_navigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionButton>

using namespace Qt::StringLiterals;

namespace {

// Serves both as the layout's margin and as the x of the painted control, so the two move
// together.
constexpr int kPaddingStart = 16;
constexpr int kPaddingEnd = 24;
// A title may reach into the end padding, so that one that fits the row
// stays on one line (in two columns the next one's start padding and
// control stand beside it); the row asks for the whole padding.
constexpr int kTitleReach = 16;
constexpr int kControlGap = 16;
constexpr int kMinHeight = 56;
constexpr int kMinHeightWithSubtitle = 72;
constexpr int kDenseMinHeight = 40;

} // namespace

ToggleTile::ToggleTile(const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_texts(this, title, u"tileTitle"_s, u"tileSubtitle"_s)
{
    AppAccessibility::installFactory();
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the tile, but a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *row = new QHBoxLayout(this);
    row->setSpacing(kControlGap);
    // Holds the place of the painted control; paintEvent() draws into a square of the same size.
    row->addSpacing(kControlArea);
    m_texts.addTo(row, 1);
    updateLayout();
}

ToggleTile::~ToggleTile() = default;

QString ToggleTile::title() const
{
    return m_texts.title();
}

void ToggleTile::setTitle(const QString &title)
{
    m_texts.setTitle(title);
}

QString ToggleTile::subtitle() const
{
    return m_texts.subtitle();
}

void ToggleTile::setSubtitle(const QString &subtitle)
{
    m_texts.setSubtitle(subtitle);
    // Comes after the new text, because the minimum height depends on whether the subtitle label
    // is hidden now.
    updateLayout();
}

void ToggleTile::setDense(bool dense)
{
    m_dense = dense;
    updateLayout();
}

void ToggleTile::updateLayout()
{
    const int vertical = m_dense ? 2 : 8;
    // The end margin is 24 - 16 = 8, so the title can use the other 16; both size hints add them
    // back.
    layout()->setContentsMargins(kPaddingStart, vertical, kPaddingEnd - kTitleReach, vertical);
    // isVisibleTo() leaves aside whether the tile itself is on screen, so the height is right
    // before the first show.
    int minHeight = m_texts.subtitleLabel()->isVisibleTo(this) ? kMinHeightWithSubtitle : kMinHeight;
    if (m_dense)
        minHeight = kDenseMinHeight;
    setMinimumHeight(minHeight);
    updateGeometry();
}

QSize ToggleTile::sizeHint() const
{
    QSize hint = layout()->sizeHint() + QSize(kTitleReach, 0);
    hint.setHeight(qMax(hint.height(), minimumHeight()));
    return hint;
}

QSize ToggleTile::minimumSizeHint() const
{
    QSize hint = layout()->minimumSize() + QSize(kTitleReach, 0);
    hint.setHeight(qMax(hint.height(), minimumHeight()));
    return hint;
}

bool ToggleTile::hasHeightForWidth() const
{
    return true;
}

int ToggleTile::heightForWidth(int width) const
{
    // The minimum is only a floor: content that needs more height at this width makes the row
    // grow, dense or not.
    return qMax(minimumHeight(), layout()->totalHeightForWidth(width));
}

bool ToggleTile::hitButton(const QPoint &position) const
{
    return rect().contains(position);
}

void ToggleTile::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateLabelColors();
}

void ToggleTile::updateLabelColors()
{
    // When disabled, both labels take this one faded colour.
    const QColor title = isEnabled() ? AppColors::color(AppColors::onSurface)
                                     : AppColors::withOpacity(AppColors::onSurface, AppColors::disabledContentOpacity);
    for (QLabel *label : {m_texts.titleLabel(), m_texts.subtitleLabel()}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
                         label == m_texts.titleLabel() ? title
                                          : (isEnabled() ? AppColors::color(AppColors::onSurfaceVariant) : title));
        label->setPalette(palette);
    }
}

void ToggleTile::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centred vertically: y is 8 in a row 56 high and 0 in one 40 high.
    const QRectF control(kPaddingStart, (height() - kControlArea) / 2.0, kControlArea, kControlArea);
    // State layer: a circle around the control, as on Material selection controls.
    const bool focused = FocusNavigator::showsFocus(this);
    if (isEnabled() && (isDown() || underMouse() || focused)) {
        const QRgb layer = isChecked() ? AppColors::primary : AppColors::onSurface;
        // Press and focus win over hover, so a focused tile looks the same with or without the
        // pointer on it.
        const qreal opacity = (isDown() || focused) ? AppColors::pressedOpacity : AppColors::hoverOpacity;
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::withOpacity(layer, opacity));
        painter.drawEllipse(control);
    }
    // Drawn last, to lie over the state layer. The painter may still carry that layer's brush and
    // no pen, so a subclass sets its own.
    paintControl(painter, control);
}
