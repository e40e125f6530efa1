#include "focus_navigator.h"

#include "focus_ring.h"
#include "hover_refresh.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Room kept between the focused control and the edge of its scroll area, so
// that its label above and some context stay in sight.
constexpr int kVisibleMargin = 48;

QPointer<FocusNavigator> s_instance;

bool isEnterKey(const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier && !event->isAutoRepeat();
}

} // namespace

FocusNavigator::FocusNavigator() = default;

FocusNavigator::~FocusNavigator()
{
    delete m_ring;
}

void FocusNavigator::install()
{
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (s_instance || !application)
        return;
    auto *navigator = new FocusNavigator;
    navigator->setParent(application);
    s_instance = navigator;
    application->installEventFilter(navigator);
    connect(application, &QApplication::focusChanged, navigator, &FocusNavigator::onFocusChanged);
}

FocusNavigator *FocusNavigator::instance()
{
    return s_instance;
}

void FocusNavigator::ensureVisible(QWidget *widget)
{
    ensureVisible(widget, widget);
}

void FocusNavigator::ensureVisible(QWidget *first, QWidget *last)
{
    if (!first || !last)
        return;
    QWidget *from = first;
    QWidget *to = last;
    for (QWidget *w = first->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(first) || !area->widget()->isAncestorOf(to))
            continue;
        // Whole controls, not only a text cursor as QScrollArea would: a
        // field whose lower edge is cut off is not in view.
        const QRect target = QRect(from->mapTo(area->widget(), QPoint(0, 0)), from->size())
                                 .united(QRect(to->mapTo(area->widget(), QPoint(0, 0)), to->size()));
        QScrollBar *bar = area->verticalScrollBar();
        const int height = area->viewport()->height();
        const int margin = qMax(0, qMin(kVisibleMargin, (height - target.height()) / 2));
        const int top = bar->value();
        // Too tall to show whole: its start shows.
        if (target.top() - margin < top || target.height() + 2 * margin > height)
            bar->setValue(target.top() - margin);
        else if (target.bottom() + margin >= top + height)
            bar->setValue(target.bottom() + margin - height + 1);
        from = area;
        to = area;
    }
}

bool FocusNavigator::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Space
            || isEnterKey(key)) {
            if (!m_keyboardInUse) {
                m_keyboardInUse = true;
                updateRing();
            }
        }
        // Enter presses a focused button, as Space does; the key goes to the
        // focused widget first, which is where the filter sees it.
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (button && isEnterKey(key) && button->hasFocus() && button->isEnabled()) {
            button->click();
            return true;
        }
        break;
    }
    case QEvent::WindowActivate:
        // Back from a file dialog or another program: the pointer may rest
        // somewhere else than where Qt last saw it.
        if (auto *window = qobject_cast<QWidget *>(watched); window && window->isWindow())
            HoverRefresh::schedule(window);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_keyboardInUse && event->spontaneous()) {
            m_keyboardInUse = false;
            updateRing();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FocusNavigator::onFocusChanged(QWidget *old, QWidget *now)
{
    Q_UNUSED(old);
    ensureVisible(now);
    updateRing();
}

void FocusNavigator::updateRing()
{
    auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    if (!m_keyboardInUse || !button) {
        if (m_ring)
            m_ring->setTarget(nullptr);
        return;
    }
    if (!m_ring)
        m_ring = new FocusRing;
    m_ring->setTarget(button);
}
