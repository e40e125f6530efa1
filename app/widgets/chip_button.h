#pragma once

#include "app_export.h"

#include <QAbstractButton>

// A Material chip: 32 high, radius 8, label in labelLarge. Unselected: a
// 1 px outlineVariant border, label onSurfaceVariant. Selected: filled
// secondaryContainer without border, label onSecondaryContainer, and a
// leading check mark when the chip shows one.
class POLANICA_APP_EXPORT ChipButton : public QAbstractButton
{
    Q_OBJECT

public:
    ~ChipButton() override;
    Q_DISABLE_COPY_MOVE(ChipButton)

    bool showsCheckmark() const { return m_showsCheckmark; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    ChipButton(const QString &text, bool showsCheckmark, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;

private:
    bool leadingMark() const { return m_showsCheckmark && isChecked(); }

    bool m_showsCheckmark;
};
