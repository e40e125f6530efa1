#pragma once

#include <QPixmap>
#include <QWidget>

// The dark veil behind a modal dialog: covers the whole window it stands in,
// follows its size, and takes every click outside the dialog.
//
// While a veil is shown, everything else in the window is disabled, so that
// neither the keyboard nor an accessibility client can reach the page below
// (or a dialog below this one). The veil shows a picture of what it covers,
// taken while it was still enabled, so the page does not turn grey.
class DialogScrim final : public QWidget
{
    Q_OBJECT

public:
    explicit DialogScrim(QWidget *window);
    ~DialogScrim() override;
    Q_DISABLE_COPY_MOVE(DialogScrim)

Q_SIGNALS:
    // A click on the veil itself, outside the dialog.
    void clicked();
    void resized();
    // From the destructor, before the children (the dialog) are deleted and
    // while this is still a DialogScrim.
    void destroying();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The widgets below the veil, drawn as they look enabled.
    QPixmap pictureOfBelow();
    void scheduleNewPicture();

    // Disables every widget of `window` but its top-most shown veil, and gives
    // back what no veil holds any more.
    static void updateInert(QWidget *window);

    QPixmap m_below;
    bool m_pressed = false;
    bool m_pictureScheduled = false;
};
