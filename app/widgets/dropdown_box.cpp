#include "dropdown_box.h"

#include "app_accessibility.h"
#include "dropdown_menu_delegate.h"
#include "hover_refresh.h"
#include "touch_targets.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"

#include <QListView>
#include <QPainter>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

constexpr int kArrowSize = 24;
constexpr int kArrowEndInset = 12;

} // namespace

DropdownBox::DropdownBox(QWidget *parent)
    : QComboBox(parent)
{
    // Its menu's entries are chosen by their accessible action.
    AppAccessibility::installFactory();
    setProperty("variant", u"field"_s);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // Focus by click and Tab, never by the wheel passing over it.
    setFocusPolicy(Qt::StrongFocus);
    auto *view = new QListView(this);
    view->setObjectName(u"dropdownList"_s);
    view->setMouseTracking(true);
    view->setUniformItemSizes(true);
    setView(view);
    TouchTargets::enableFingerScrolling(view);
    m_delegate = new DropdownMenuDelegate(this);
    setItemDelegate(m_delegate);
}

void DropdownBox::paintEvent(QPaintEvent *event)
{
    // The base draws field and text first; the arrow goes on top.
    QComboBox::paintEvent(event);
    QPainter painter(this);
    const QColor color = isEnabled() ? AppColors::color(AppColors::onSurfaceVariant)
                                     : AppColors::withOpacity(AppColors::onSurface, AppColors::disabledContentOpacity);
    const QPixmap arrow = AppIcons::pixmap(AppIcons::arrowDropDown, kArrowSize, color, devicePixelRatioF());
    // In a field 200 px wide the arrow starts at 200 - 12 - 24 = 164.
    painter.drawPixmap(width() - kArrowEndInset - kArrowSize, (height() - kArrowSize) / 2, arrow);
}

void DropdownBox::wheelEvent(QWheelEvent *event)
{
    // Left to the page below, which scrolls.
    event->ignore();
}

void DropdownBox::showPopup()
{
    // Set before the popup shows, so its first paint is right. With nothing chosen the index is
    // -1, which matches no row.
    m_delegate->setChosenRow(currentIndex());
    QComboBox::showPopup();
    // The view sits in a popup container made by Qt; the window test keeps the name off any
    // ordinary parent.
    if (QWidget *menu = view()->parentWidget(); menu && menu->isWindow())
        menu->setObjectName(u"dropdownMenu"_s);
}

void DropdownBox::hidePopup()
{
    QComboBox::hidePopup();
    // The pointer may have closed the menu over another field.
    HoverRefresh::schedule(this);
}
