#pragma once

#include <QComboBox>

// The list box of OutlineDropdownField: a combo box drawn like the text
// fields, with the Material drop-down arrow and 48-high menu entries.
class DropdownBox final : public QComboBox
{
    Q_OBJECT

public:
    explicit DropdownBox(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(DropdownBox)

protected:
    void paintEvent(QPaintEvent *event) override;
};
