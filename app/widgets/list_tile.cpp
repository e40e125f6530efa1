#include "list_tile.h"

#include "app_text.h"
#include "focus_navigator.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kHorizontalPadding = 16;
constexpr int kVerticalPadding = 8;
constexpr int kMinHeight = 56;
constexpr int kMinHeightWithSubtitle = 72;

} // namespace

ListTile::ListTile(const QString &title, const QString &subtitle, QWidget *parent)
    : QAbstractButton(parent)
    , m_title(AppText::label(title, AppTypography::bodyLarge, AppColors::onSurface, this))
    , m_subtitle(AppText::label(subtitle, AppTypography::bodyMedium, AppColors::onSurfaceVariant, this))
{
    setObjectName(u"listTile"_s);
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAttribute(Qt::WA_Hover);

    m_title->setObjectName(u"tileTitle"_s);
    m_subtitle->setObjectName(u"tileSubtitle"_s);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A hidden label takes no room in the layout, so a lone title stands centred between the two
    // stretches.
    m_subtitle->setVisible(!subtitle.isEmpty());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kHorizontalPadding, kVerticalPadding, kHorizontalPadding, kVerticalPadding);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    layout->addStretch(1);
    setMinimumHeight(subtitle.isEmpty() ? kMinHeight : kMinHeightWithSubtitle);

    // The flag starts out true, but cursor and focus policy are only set by this call.
    setClickable(true);
}

ListTile::~ListTile() = default;

QString ListTile::title() const
{
    return m_title->text();
}

QString ListTile::subtitle() const
{
    return m_subtitle->text();
}

void ListTile::setClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Tab only: a mouse click leaves the focus where it was, so the layer painted for a focused
    // row does not linger after the click.
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
    // Plain rows let their texts be selected and copied.
    const Qt::TextInteractionFlags flags = clickable ? Qt::NoTextInteraction : Qt::TextSelectableByMouse;
    for (QLabel *label : {m_title, m_subtitle}) {
        label->setTextInteractionFlags(flags);
        // Transparent labels let presses fall through to the button; labels with selectable text
        // must get the mouse themselves.
        label->setAttribute(Qt::WA_TransparentForMouseEvents, clickable);
    }
    update();
}

QSize ListTile::sizeHint() const
{
    QSize hint = layout()->sizeHint();
    hint.setHeight(qMax(hint.height(), minimumHeight()));
    return hint;
}

QSize ListTile::minimumSizeHint() const
{
    QSize hint = layout()->minimumSize();
    hint.setHeight(qMax(hint.height(), minimumHeight()));
    return hint;
}

bool ListTile::hasHeightForWidth() const
{
    return true;
}

int ListTile::heightForWidth(int width) const
{
    // Without a subtitle, a layout height of 40 gives 56 and one of 90 gives 90.
    return qMax(minimumHeight(), layout()->totalHeightForWidth(width));
}

bool ListTile::hitButton(const QPoint &position) const
{
    // A plain row is hit nowhere, so the mouse cannot press it.
    return m_clickable && rect().contains(position);
}

void ListTile::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (!m_clickable || !isEnabled())
        return;
    const bool focused = FocusNavigator::showsFocus(this);
    if (!(isDown() || underMouse() || focused))
        return;
    QPainter painter(this);
    const qreal opacity = (isDown() || focused) ? AppColors::pressedOpacity : AppColors::hoverOpacity;
    painter.fillRect(rect(), AppColors::withOpacity(AppColors::onSurface, opacity));
}
