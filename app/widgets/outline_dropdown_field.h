#pragma once

#include "app_export.h"
#include "models/choice.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
QT_END_NAMESPACE

class DropdownBox;

// One choice of an OutlineDropdownField: the value it stands for and the
// text it shows.
using DropdownItem = Choice;

// A label line in labelLarge, 8 below it a drop-down list drawn like the text
// fields (same rounded, filled box), showing the selected item in bodyLarge.
//
// The page owns the selected value: it passes it in and hears of each pick
// through changed(). A value that is not among the items, or none, shows no
// selection.
class POLANICA_APP_EXPORT OutlineDropdownField final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLabelGap = 8;

    OutlineDropdownField(const QString &label, const QList<DropdownItem> &items,
                         const std::optional<QString> &value = std::nullopt, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(OutlineDropdownField)

    QString label() const;
    const QList<DropdownItem> &items() const { return m_items; }
    void setItems(const QList<DropdownItem> &items, const std::optional<QString> &value);

    // The selected value; nullopt when nothing is selected.
    std::optional<QString> value() const;
    void setValue(const std::optional<QString> &value);

    QComboBox *comboBox() const;

Q_SIGNALS:
    // The user picked an item (also when it was already selected).
    void changed(const QString &value);

private:
    QLabel *m_label;
    DropdownBox *m_box;
    QList<DropdownItem> m_items;
};
