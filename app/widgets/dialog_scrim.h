#pragma once

#include <QWidget>

// The dark veil behind a modal dialog: covers the whole window it stands in,
// follows its size, and takes every click outside the dialog.
class DialogScrim final : public QWidget
{
    Q_OBJECT

public:
    explicit DialogScrim(QWidget *window);
    Q_DISABLE_COPY_MOVE(DialogScrim)

Q_SIGNALS:
    // A click on the veil itself, outside the dialog.
    void clicked();
    void resized();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_pressed = false;
};
