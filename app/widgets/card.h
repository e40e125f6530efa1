#pragma once

#include "app_export.h"

#include <QColor>
#include <QFrame>

// A flat card: rounded 14, a 1 px border in outlineVariant at 60 %, filled
// with surfaceContainerLow unless another colour is given. Contents stay
// inside the border; those that paint a background keep clear of the corners.
// Assistive technology reads it as a group with its accessible name.
class POLANICA_APP_EXPORT Card : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kRadius = 14;

    explicit Card(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(Card)

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
