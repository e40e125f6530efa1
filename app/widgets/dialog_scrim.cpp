#include "dialog_scrim.h"

#include "theme/app_colors.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

DialogScrim::DialogScrim(QWidget *window)
    : QWidget(window)
{
    setObjectName(u"dialogScrim"_s);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    setGeometry(window->rect());
    window->installEventFilter(this);
}

bool DialogScrim::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void DialogScrim::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::withOpacity(AppColors::scrim, AppColors::scrimOpacity));
}

void DialogScrim::mousePressEvent(QMouseEvent *event)
{
    // Only presses on the veil itself count; the dialog keeps its own.
    m_pressed = event->button() == Qt::LeftButton && !childAt(event->position().toPoint());
    event->accept();
}

void DialogScrim::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A press that started on a dialog's field and ended out here is no tap.
    const QPoint at = event->position().toPoint();
    if (m_pressed && event->button() == Qt::LeftButton && rect().contains(at) && !childAt(at)) {
        m_pressed = false;
        Q_EMIT clicked();
    }
    m_pressed = false;
}

void DialogScrim::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

void DialogScrim::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Q_EMIT resized();
}
