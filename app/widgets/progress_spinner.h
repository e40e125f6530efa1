#pragma once

#include "app_export.h"

#include <QWidget>

class QVariantAnimation;

// The circular indeterminate progress indicator of Material: an arc with a
// 4 px round-capped stroke turning in the given colour. It runs only while
// shown.
class POLANICA_APP_EXPORT ProgressSpinner final : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressSpinner(int diameter, QColor color, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(ProgressSpinner)

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    QColor m_color;
    QVariantAnimation *m_turn;
};
