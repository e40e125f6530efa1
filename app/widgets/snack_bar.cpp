/*
 * Builds a message bar, hands it to the host of its window and reports its end through one signal.
 * showMessage creates the bar hidden and queues it; the host later shows it and calls start, which
 * runs the timer. The timer, the close button, the action and calling code all end in dismiss, and
 * the host reacts to its signal by hiding and deleting the bar and showing the next.
 */
#include "snack_bar.h"

#include "navigation_stack.h"
#include "snack_bar_host.h"
#include "text_label.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int kMinHeight = 48;
constexpr int kRadius = 4;

} // namespace

SnackBar::SnackBar(QWidget *window, const QString &text, int durationMs)
    : QWidget(window)
    , m_label(new TextLabel(text, this))
    , m_timer(new QTimer(this))
    , m_durationMs(durationMs)
{
    setObjectName(u"snackBar"_s);
    setAttribute(Qt::WA_NoSystemBackground);
    setMinimumHeight(kMinHeight);
    // Stays hidden while it waits in the queue; the host shows it when its turn comes.
    hide();

    m_label->setObjectName(u"snackBarText"_s);
    m_label->setFont(AppTypography::font(AppTypography::bodyMedium));
    // Markup in a message is shown as typed, not interpreted.
    m_label->setTextFormat(Qt::PlainText);
    // Wrapping makes the height depend on the width, which the host asks for through
    // heightForWidth when it places the bar.
    m_label->setWordWrap(true);
    m_label->setContentsMargins(0, 14, 0, 14);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, AppColors::color(AppColors::inverseOnSurface));
    m_label->setPalette(palette);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 8, 0);
    layout->setSpacing(8);
    layout->addWidget(m_label, 1);

    // Without a timeout the bar needs a button of its own to be closed by.
    if (durationMs == kUntilDismissed) {
        m_closeButton = new QToolButton(this);
        m_closeButton->setObjectName(u"snackBarClose"_s);
        m_closeButton->setProperty("variant", u"snackBarClose"_s);
        m_closeButton->setIcon(AppIcons::icon(AppIcons::close, AppColors::color(AppColors::inverseOnSurface)));
        m_closeButton->setIconSize(QSize(24, 24));
        m_closeButton->setFixedSize(40, 40);
        m_closeButton->setToolTip(u"Dismiss"_s);
        m_closeButton->setCursor(Qt::PointingHandCursor);
        layout->addWidget(m_closeButton, 0, Qt::AlignVCenter);
        connect(m_closeButton, &QToolButton::clicked, this, &SnackBar::dismiss);
    }

    m_timer->setObjectName(u"snackBarTimer"_s);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SnackBar::dismiss);
}

SnackBar *SnackBar::showMessage(QWidget *anchor, const QString &text, int durationMs)
{
    return showMessage(anchor, text, Action{}, durationMs);
}

// The anchor must not be null: its window becomes the bar's parent and selects the queue. An
// action with an empty label is dropped along with its handler.
SnackBar *SnackBar::showMessage(QWidget *anchor, const QString &text, const Action &action, int durationMs)
{
    Q_ASSERT(anchor);
    QWidget *window = anchor->window();
    // A negative duration becomes 0, which equals kUntilDismissed: -5 gives a bar that stays and
    // has a close button.
    auto *bar = new SnackBar(window, text, qMax(0, durationMs));
    if (!action.label.isEmpty()) {
        bar->m_action = action;
        // Action::context is a plain pointer that cannot tell when its object is destroyed; this
        // QPointer can.
        bar->m_actionContext = action.context;
        bar->m_actionButton = new QPushButton(action.label, bar);
        bar->m_actionButton->setObjectName(u"snackBarAction"_s);
        bar->m_actionButton->setProperty("variant", u"snackBarAction"_s);
        bar->m_actionButton->setCursor(Qt::PointingHandCursor);
        bar->m_actionButton->setFocusPolicy(Qt::TabFocus);
        // Otherwise Enter in a dialog window could press this button.
        bar->m_actionButton->setAutoDefault(false);
        auto *layout = static_cast<QHBoxLayout *>(bar->layout());
        // Index 1 is right after the text and before the close button, if there is one.
        layout->insertWidget(1, bar->m_actionButton, 0, Qt::AlignVCenter);
        connect(bar->m_actionButton, &QPushButton::clicked, bar, &SnackBar::triggerAction);
    }
    SnackBarHost::forWindow(window)->enqueue(bar);
    return bar;
}

SnackBar *SnackBar::current(const QWidget *anchor)
{
    // Looks the host up without creating one, so asking about a window that never had a message
    // leaves no trace.
    const SnackBarHost *host = anchor ? SnackBarHost::find(anchor->window()) : nullptr;
    return host ? host->current() : nullptr;
}

QList<SnackBar *> SnackBar::messages(const QWidget *anchor)
{
    const SnackBarHost *host = anchor ? SnackBarHost::find(anchor->window()) : nullptr;
    return host ? host->messages() : QList<SnackBar *>();
}

void SnackBar::hideCurrent(const QWidget *anchor)
{
    if (SnackBar *bar = current(anchor))
        bar->dismiss();
}

QString SnackBar::text() const
{
    return m_label->text();
}

QString SnackBar::actionLabel() const
{
    return m_action.label;
}

// May be called again, or while the bar still waits: the flag lets the signal out once, so the
// host handles each bar once.
void SnackBar::dismiss()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    m_timer->stop();
    Q_EMIT dismissed();
}

void SnackBar::start()
{
    // A timer started with 0 would fire at once, so a lasting bar starts none. Time spent waiting
    // in the queue does not count towards the duration.
    if (m_durationMs != kUntilDismissed)
        m_timer->start(m_durationMs);
}

void SnackBar::triggerAction()
{
    // The handler is copied and the context checked before dismiss, whose signal already makes the
    // host remove this bar and show the next. The handler runs last, so a message it posts does
    // not queue behind this one.
    const std::function<void()> handler = m_action.handler;
    // An action without a context passes; one with a context needs it to exist still and to be
    // mounted.
    const bool contextAlive = !m_action.context || (m_actionContext && NavigationStack::isMounted(m_actionContext));
    dismiss();
    if (handler && contextAlive)
        handler();
}

void SnackBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rounded at the top; the bottom edge sits on the window's edge.
    QPainterPath shape;
    // The shape reaches 4 below the widget, so the lower rounded corners are cut off: a bar 48
    // high draws a shape 52 high.
    shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, kRadius), kRadius, kRadius);
    painter.fillPath(shape, AppColors::color(AppColors::inverseSurface));
}
