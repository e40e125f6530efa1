#include "dropdown_box.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"

#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace {

constexpr int kArrowSize = 24;
constexpr int kArrowEndInset = 12;

} // namespace

DropdownBox::DropdownBox(QWidget *parent)
    : QComboBox(parent)
{
    setProperty("variant", u"field"_s);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // The styled delegate lets the style sheet size and colour the entries.
    auto *view = new QListView(this);
    view->setObjectName(u"dropdownList"_s);
    setView(view);
    setItemDelegate(new QStyledItemDelegate(this));
}

void DropdownBox::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    const QColor color = isEnabled() ? AppColors::color(AppColors::onSurfaceVariant)
                                     : AppColors::withOpacity(AppColors::onSurface, AppColors::disabledContentOpacity);
    const QPixmap arrow = AppIcons::pixmap(AppIcons::arrowDropDown, kArrowSize, color, devicePixelRatioF());
    painter.drawPixmap(width() - kArrowEndInset - kArrowSize, (height() - kArrowSize) / 2, arrow);
}
