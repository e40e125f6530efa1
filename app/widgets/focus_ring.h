#pragma once

#include "app_export.h"

#include <QPointer>
#include <QWidget>

// The keyboard focus indicator of buttons, chips and tiles: a 3 px ring in
// the secondary colour, 2 px outside the control's shape. It stands in the
// scroll area's viewport (or the window) above the control, so it is never
// cut by the control's own parent, follows the control as the page scrolls
// and takes no input.
class POLANICA_APP_EXPORT FocusRing final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 3;
    static constexpr int kOffset = 2;

    FocusRing();
    ~FocusRing() override;
    Q_DISABLE_COPY_MOVE(FocusRing)

    // Rings `target`, or nothing when null.
    void setTarget(QWidget *target);
    QWidget *target() const { return m_target; }

    // The radius of a control's corners: the "focusRingRadius" property when
    // set, else half its height (the stadium of the buttons).
    static qreal cornerRadius(const QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void watch(bool on);
    void place();

    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_watched;
};
