#pragma once

#include <QComboBox>

class DropdownMenuDelegate;

// The list box of OutlineDropdownField: a combo box drawn like the text
// fields, with the Material drop-down arrow and a menu of 48-high entries
// that opens below it. The wheel never changes a closed list: it scrolls the
// page the list stands in.
class DropdownBox final : public QComboBox
{
    Q_OBJECT

public:
    explicit DropdownBox(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(DropdownBox)

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    DropdownMenuDelegate *m_delegate;
};
