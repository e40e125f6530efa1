#include "expansion_tile_header.h"

#include "app_accessibility.h"
#include "focus_navigator.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPaddingStart = 16;
constexpr int kPaddingEnd = 16;
constexpr int kChevronSize = 24;
constexpr int kChevronGap = 16;
constexpr int kMinHeight = 56;
constexpr int kTurnMs = 200;

} // namespace

ExpansionTileHeader::ExpansionTileHeader(const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_texts(this, title, u"expansionTileTitle"_s, u"expansionTileSubtitle"_s)
    , m_turn(new QVariantAnimation(this))
{
    AppAccessibility::installFactory();
    setObjectName(u"expansionTileHeader"_s);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumHeight(kMinHeight);

    auto *row = new QHBoxLayout(this);
    // The chevron is no layout item, so the end margin reserves its space: 16 + 24 + 16 = 56 px
    // that the texts cannot enter.
    row->setContentsMargins(kPaddingStart, 8, kPaddingEnd + kChevronSize + kChevronGap, 8);
    m_texts.addTo(row, 1);

    m_turn->setDuration(kTurnMs);
    m_turn->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
}

QString ExpansionTileHeader::title() const
{
    return m_texts.title();
}

void ExpansionTileHeader::setTitle(const QString &title)
{
    m_texts.setTitle(title);
}

QString ExpansionTileHeader::subtitle() const
{
    return m_texts.subtitle();
}

void ExpansionTileHeader::setSubtitle(const QString &subtitle)
{
    m_texts.setSubtitle(subtitle);
    // A subtitle can change the height the header needs, so the parent layout has to ask again.
    updateGeometry();
}

void ExpansionTileHeader::setOpen(bool open, bool animate)
{
    if (open != m_open) {
        m_open = open;
        QAccessible::State changed;
        // These flags name the states that changed, not their new values, so both are set whether
        // the header opens or closes.
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    const qreal target = open ? 180.0 : 0.0;
    // Stopped first, so that a running turn cannot overwrite an angle set directly below.
    m_turn->stop();
    if (!animate) {
        m_angle = target;
        update();
        return;
    }
    // Starts from the angle now shown, so a reversal midway does not jump: closed again at 120
    // degrees, the chevron turns from 120 back to 0.
    m_turn->setStartValue(m_angle);
    m_turn->setEndValue(target);
    m_turn->start();
}

QSize ExpansionTileHeader::sizeHint() const
{
    QSize hint = layout()->sizeHint();
    // The same lower limit applies in heightForWidth, so both answers agree for short texts.
    hint.setHeight(qMax(hint.height(), kMinHeight));
    return hint;
}

bool ExpansionTileHeader::hasHeightForWidth() const
{
    // Lets a parent layout ask for a height that suits the actual width, as wrapped text needs.
    return true;
}

int ExpansionTileHeader::heightForWidth(int width) const
{
    // The total includes the layout's margins, so the width passed in is that of the whole header.
    return qMax(kMinHeight, layout()->totalHeightForWidth(width));
}

void ExpansionTileHeader::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isEnabled() && (isDown() || FocusNavigator::showsFocus(this))) {
        painter.fillRect(rect(), AppColors::withOpacity(AppColors::onSurface, AppColors::pressedOpacity));
    }
    const QColor color = AppColors::color(m_open ? AppColors::primary : AppColors::onSurfaceVariant);
    const QPixmap chevron = AppIcons::pixmap(AppIcons::expandMore, kChevronSize, color, devicePixelRatioF());
    const QPointF center(width() - kPaddingEnd - kChevronSize / 2.0, height() / 2.0);
    painter.translate(center);
    painter.rotate(m_angle);
    painter.drawPixmap(QPointF(-kChevronSize / 2.0, -kChevronSize / 2.0), chevron);
}
