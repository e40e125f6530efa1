/*
 * Pairs a label with a combo box and keeps the items in a list of its own, in the same order as
 * the box, so that an index in one is valid in the other. setItems() and setValue() turn a value
 * into an index while the box's signals are blocked; the user's picks go the other way, from index
 * to value, and leave through changed().
 */
#include "outline_dropdown_field.h"

#include "app_text.h"
#include "dropdown_box.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OutlineDropdownField::OutlineDropdownField(const QString &label, const QList<DropdownItem> &items,
                                           const std::optional<QString> &value, QWidget *parent)
    : QWidget(parent)
    , m_label(AppText::label(label, AppTypography::labelLarge))
    , m_box(new DropdownBox(this))
{
    setObjectName(u"outlineDropdownField"_s);
    m_label->setObjectName(u"fieldLabel"_s);
    m_box->setObjectName(u"fieldDropdown"_s);
    m_box->setAccessibleName(label);
    // On Linux a combo box's name is its current value; the label reaches
    // assistive technology as the box's labelled-by relation.
    m_label->setBuddy(m_box);
    m_box->setFont(AppTypography::font(AppTypography::input));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_label);
    layout->addSpacing(kLabelGap);
    layout->addWidget(m_box);

    setItems(items, value);
    // Unlike currentIndexChanged, activated is not emitted when code sets the index, so a value
    // passed in does not echo back to the page.
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_items.size())
            Q_EMIT changed(m_items.at(index).value);
    });
}

QString OutlineDropdownField::label() const
{
    return m_label->text();
}

void OutlineDropdownField::setItems(const QList<DropdownItem> &items, const std::optional<QString> &value)
{
    // Adding to an empty combo box selects its first item; blocked signals hide that passing state
    // until setValue() has set the real one.
    const QSignalBlocker blocker(m_box);
    m_items = items;
    m_box->clear();
    for (const DropdownItem &item : items)
        m_box->addItem(item.text, item.value);
    setValue(value);
}

std::optional<QString> OutlineDropdownField::value() const
{
    const int index = m_box->currentIndex();
    if (index < 0 || index >= m_items.size())
        return std::nullopt;
    return m_items.at(index).value;
}

void OutlineDropdownField::setValue(const std::optional<QString> &value)
{
    // An index of -1 clears the selection. Among equal values the first wins: with a, b, b the
    // value b gives 1, and c gives -1.
    int index = -1;
    if (value) {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (m_items.at(i).value == *value) {
                index = static_cast<int>(i);
                break;
            }
        }
    }
    // Within setItems() the signals are blocked already; this blocker restores that state when it
    // ends.
    const QSignalBlocker blocker(m_box);
    m_box->setCurrentIndex(index);
}

QComboBox *OutlineDropdownField::comboBox() const
{
    return m_box;
}
