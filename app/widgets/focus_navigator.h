#pragma once

#include "app_export.h"

#include "focus_ring.h"

#include <QObject>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QKeyEvent;
class QWidget;
QT_END_NAMESPACE

// Keyboard use across the whole application, in one place:
// - Tab and Shift+Tab visit the controls of a page or dialog in the order
//   they stand on screen (TabOrder);
// - the focused control is always scrolled into view, however it got the
//   focus (Tab, Enter moving to the next field, a click on a half-hidden
//   field, a page giving the focus to its first field);
// - Enter activates a focused button, chip or tile, as Space does;
// - a focus ring marks the focused button, chip or tile while the keyboard
//   is in use (a mouse click hides it, as on every desktop).
class POLANICA_APP_EXPORT FocusNavigator final : public QObject
{
    Q_OBJECT

public:
    // Installs the navigator on the application; later calls do nothing.
    static void install();
    static FocusNavigator *instance();

    // Room kept between the focused control and the edges of its scroll
    // area, so that its label above and some context stay in sight.
    static constexpr int kVisibleMargin = 48;

    ~FocusNavigator() override;
    Q_DISABLE_COPY_MOVE(FocusNavigator)

    // Scrolls every scroll area around `widget` so that it shows, with a
    // little room around it.
    static void ensureVisible(QWidget *widget);
    // The same for the stretch from `first` down to `last` (a question and
    // its field); when it is taller than the view, `first` shows.
    static void ensureVisible(QWidget *first, QWidget *last);

    FocusRing *ring() const { return m_ring; }

    // Whether `widget` shows that it has the focus: it has it and the
    // keyboard is in use (a page gives its first control the focus whatever
    // moved there; only a keyboard user needs to see where it is).
    static bool showsFocus(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FocusNavigator();

    bool moveByTab(QObject *watched, const QKeyEvent *key);
    void onFocusChanged(QWidget *old, QWidget *now);
    void updateRing();

    QPointer<FocusRing> m_ring;
    bool m_keyboardInUse = false;
};
