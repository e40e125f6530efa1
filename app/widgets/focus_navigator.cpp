#include "focus_navigator.h"

#include "app_dialog.h"
#include "focus_ring.h"
#include "hover_refresh.h"
#include "navigation_stack.h"
#include "tab_order.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

namespace {

QPointer<FocusNavigator> s_instance;

bool isEnterKey(const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier && !event->isAutoRepeat();
}

// A control that takes Tab as input rather than as a move: a text editor
// that types it, a view that moves its cell with it.
bool keepsTab(const QWidget *widget)
{
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->tabChangesFocus() && !plain->isReadOnly();
    if (auto *rich = qobject_cast<const QTextEdit *>(widget))
        return !rich->tabChangesFocus() && !rich->isReadOnly();
    if (auto *view = qobject_cast<const QAbstractItemView *>(widget))
        return view->tabKeyNavigation();
    return false;
}

// Where Tab goes round: the dialog the focus is in, else the window of the
// pages; none for other windows (a file dialog, a menu), which keep Qt's
// own order.
const QWidget *tabScope(QWidget *focus)
{
    for (QWidget *w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (qobject_cast<AppDialog *>(w))
            return w;
    }
    QWidget *window = focus->window();
    return window->findChild<NavigationStack *>() ? window : nullptr;
}

// The item view whose viewport holds `widget` among its cell widgets.
QAbstractItemView *cellViewOf(const QWidget *widget, QWidget **cell)
{
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget *parent = w->parentWidget();
        auto *view = parent ? qobject_cast<QAbstractItemView *>(parent->parentWidget()) : nullptr;
        if (view && view->viewport() == parent) {
            *cell = const_cast<QWidget *>(w);
            return view;
        }
    }
    return nullptr;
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
    // A button in a table's cell: the view brings its row in.
    QWidget *cell = nullptr;
    if (QAbstractItemView *view = cellViewOf(first, &cell)) {
        const QModelIndex index = view->indexAt(cell->geometry().center());
        if (index.isValid())
            view->scrollTo(index);
    }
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
        const int margin = qMax(0, qMin(FocusNavigator::kVisibleMargin, (height - target.height()) / 2));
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
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && moveByTab(watched, key))
            return true;
        // Enter presses a focused button, as Space does; the key goes to the
        // focused widget first, which is where the filter sees it.
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (button && isEnterKey(key) && button->hasFocus() && button->isEnabled()) {
            button->click();
            return true;
        }
        break;
    }
    case QEvent::Show:
        // A window of pages is new to the user: nothing was typed into it
        // yet, whatever another window saw.
        if (auto *window = qobject_cast<QWidget *>(watched); window && window->isWindow() && m_keyboardInUse
            && window->findChild<NavigationStack *>()) {
            m_keyboardInUse = false;
            updateRing();
        }
        break;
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

bool FocusNavigator::showsFocus(const QWidget *widget)
{
    if (!widget || !widget->hasFocus())
        return false;
    return !s_instance || s_instance->m_keyboardInUse;
}

bool FocusNavigator::moveByTab(QObject *watched, const QKeyEvent *key)
{
    // Seen as the focused control gets the key, before it can pass it on.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || watched != focus || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || keepsTab(focus))
        return false;
    const QWidget *scope = tabScope(focus);
    if (!scope)
        return false;
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    QWidget *next = TabOrder::next(scope, focus, forward);
    if (!next)
        return false;
    if (next != focus)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void FocusNavigator::onFocusChanged(QWidget *old, QWidget *now)
{
    Q_UNUSED(old);
    ensureVisible(now);
    updateRing();
}

void FocusNavigator::updateRing()
{
    // The focused control's own focus look follows the keyboard too.
    if (QWidget *focus = QApplication::focusWidget())
        focus->update();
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
