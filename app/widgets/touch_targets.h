#pragma once

#include "app_export.h"

#include <QHash>
#include <QObject>
#include <QPoint>

QT_BEGIN_NAMESPACE
class QAbstractScrollArea;
class QTouchEvent;
class QWidget;
QT_END_NAMESPACE

// Touch on a showroom tablet, in one place:
// - every control takes a finger within at least 48 x 48 logical pixels
//   around it (Material's minimum touch target), however small it is drawn:
//   a touch that starts on no control but within the target of one is moved
//   onto that control, the whole touch by the same offset, before anything
//   sees it. What the controls look like and where they stand never change;
// - the pages and lists scroll under a finger, with inertia
//   (enableFingerScrolling); a drag scrolls and never presses what it
//   started on: a touch becomes a click (mouse press and release where it
//   was lifted, on its control) only when it was lifted where it went down
//   and scrolled nothing, so Qt's own mouse made at once from every touch is
//   turned off. A touch that stops a page still gliding is only that.
// Mouse and pen input is left as it is.
class POLANICA_APP_EXPORT TouchTargets final : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMinimumSize = 48;

    // Installs the filter on the application; later calls do nothing.
    static void install();
    // Kinetic scrolling of `area` by a finger dragged over it.
    static void enableFingerScrolling(QAbstractScrollArea *area);

    // The control whose target holds `position` (in `window`) when no
    // control stands there, and the point of it nearest to `position`.
    static QWidget *targetAt(QWidget *window, const QPoint &position, QPoint *onTarget = nullptr);

    ~TouchTargets() override;
    Q_DISABLE_COPY_MOVE(TouchTargets)

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TouchTargets();

    bool moveTouch(QWidget *window, QEvent *event);
    void followTap(QWidget *window, const QTouchEvent *touch);

    // How far each finger of a touch in progress was moved, by point id.
    QHash<int, QPoint> m_touchOffsets;
    // The first finger of the touch in progress, while it may still be a tap.
    struct Tap
    {
        int pointId = -1;
        QPointF start;
        bool possible = false;
    };
    Tap m_tap;
    bool m_resending = false;
};
