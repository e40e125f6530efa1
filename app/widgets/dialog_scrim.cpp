#include "dialog_scrim.h"

#include "hover_refresh.h"
#include "theme/app_colors.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// Marks a widget that a veil disabled, so that only those are enabled again.
constexpr char kDisabledByScrim[] = "_disabledByScrim";

} // namespace

DialogScrim::DialogScrim(QWidget *window)
    : QWidget(window)
{
    setObjectName(u"dialogScrim"_s);
    // The veil paints every pixel (the picture, then the shade), so Qt need
    // not draw the disabled page below it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
    setGeometry(window->rect());
    window->installEventFilter(this);
}

// Deleted while shown (with its window, or by a test): the page comes back
// all the same.
DialogScrim::~DialogScrim()
{
    Q_EMIT destroying();
    hide();
}

bool DialogScrim::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(parentWidget()->rect());
            break;
        case QEvent::ChildAdded:
            // A message or page that arrives while the dialog is up is out of
            // reach too; it is polished by the time this runs.
            if (isVisible())
                QMetaObject::invokeMethod(
                    this, [this] { updateInert(parentWidget()); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DialogScrim::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::color(AppColors::surface));
    if (!m_below.isNull())
        painter.drawPixmap(0, 0, m_below);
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
    if (isVisible())
        scheduleNewPicture();
    Q_EMIT resized();
}

void DialogScrim::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        m_below = pictureOfBelow();
        updateInert(parentWidget());
    }
}

void DialogScrim::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        m_below = QPixmap();
        updateInert(parentWidget());
        HoverRefresh::schedule(parentWidget());
    }
}

QPixmap DialogScrim::pictureOfBelow()
{
    QWidget *window = parentWidget();
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(window->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(AppColors::color(AppColors::surface));
    QPainter painter(&picture);
    // Children are stacked in their list order, bottom first.
    for (QObject *child : window->children()) {
        if (child == this)
            break;
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow() || !widget->isVisible())
            continue;
        const bool disabledHere = widget->property(kDisabledByScrim).toBool();
        if (disabledHere)
            widget->setEnabled(true);
        widget->render(&painter, widget->pos(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        if (disabledHere)
            widget->setEnabled(false);
    }
    painter.end();
    return picture;
}

void DialogScrim::scheduleNewPicture()
{
    // A drag of the window's edge resizes many times; one picture at the end.
    if (m_pictureScheduled)
        return;
    m_pictureScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pictureScheduled = false;
            if (isVisible()) {
                m_below = pictureOfBelow();
                update();
            }
        },
        Qt::QueuedConnection);
}

void DialogScrim::updateInert(QWidget *window)
{
    if (!window)
        return;
    // The veil shown last is on top; it and what it holds stay usable.
    DialogScrim *top = nullptr;
    for (QObject *child : window->children()) {
        if (auto *scrim = qobject_cast<DialogScrim *>(child); scrim && scrim->isVisible())
            top = scrim;
    }
    for (QObject *child : window->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        const bool inert = top && widget != top;
        const bool disabledHere = widget->property(kDisabledByScrim).toBool();
        if (inert && !disabledHere && widget->isEnabled()) {
            widget->setProperty(kDisabledByScrim, true);
            widget->setEnabled(false);
        } else if (!inert && disabledHere) {
            widget->setProperty(kDisabledByScrim, QVariant());
            widget->setEnabled(true);
        }
    }
}
