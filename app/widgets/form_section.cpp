/*
 * Builds a column of form controls and keeps them in step with values that live outside the
 * section. A typical builder method creates the control, connects the user's change to a write
 * followed by notifyEdited(), appends a closure to m_bindings and hands the widget to addRow().
 * refresh() runs those closures in the order they were added, with m_refreshing set so that
 * edited() stays silent. The closures hold plain pointers to widgets and values, so both must stay
 * alive as long as refresh() can run.
 */
#include "form_section.h"

#include "app_accessibility.h"
#include "app_text.h"
#include "checkbox_list_tile.h"
#include "choice_chip.h"
#include "filter_chip.h"
#include "labeled_text_field.h"
#include "outline_dropdown_field.h"
#include "radio_group.h"
#include "radio_list_tile.h"
#include "text_controller.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

FormSection::FormSection(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Gaps come only from the spacers of addRow(), so that each row can have its own.
    m_layout->setSpacing(0);
}

FormSection::~FormSection() = default;

// The first row gets no spacer and no entry in m_gaps, whatever its gap. For a later row the
// spacer is a layout item of its own in front of the widget, which lets setRowVisible() collapse
// it with the row.
void FormSection::addRow(QWidget *widget, int gap, Qt::Alignment alignment)
{
    if (m_layout->count() > 0 && gap > 0) {
        auto *spacer = new QSpacerItem(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_layout->addSpacerItem(spacer);
        // The layout owns the spacer. The full gap is kept beside it because the spacer itself
        // forgets it while the row is hidden.
        m_gaps.insert(widget, {spacer, gap});
    }
    m_layout->addWidget(widget, 0, alignment);
}

// A row 16 below its neighbour has a spacer of 16 while shown, 0 while hidden and 16 again when it
// returns. A widget without an entry in m_gaps, such as the first row, only has its own visibility
// changed.
void FormSection::setRowVisible(QWidget *widget, bool visible)
{
    if (const auto it = m_gaps.constFind(widget); it != m_gaps.constEnd()) {
        const int height = visible ? it->second : 0;
        if (it->first->sizeHint().height() != height) {
            it->first->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
            // changeSize() does not tell the layout, which would go on using the height it has
            // cached.
            m_layout->invalidate();
        }
    }
    widget->setVisible(visible);
}

// The list is not filled here: paths() is first asked by the next refresh().
AttachmentList *FormSection::attachments(const QString &name, AttachmentList::RemoveButton removeButton,
                                         std::function<QStringList()> paths, std::function<void(int)> remove)
{
    auto *list = new AttachmentList(removeButton, this);
    list->setObjectName(name);
    // The removal comes first, so that a slot on edited() already finds the file gone.
    connect(list, &AttachmentList::removeRequested, this, [this, remove = std::move(remove)](int index) {
        remove(index);
        notifyEdited();
    });
    addRow(list, kTileGap * 2);
    m_bindings.append({[list, paths = std::move(paths)] { list->setPaths(paths()); }});
    return list;
}

void FormSection::add(QWidget *widget, int gap, Qt::Alignment alignment)
{
    addRow(widget, gap, alignment);
}

// `make` runs only during this call, once per choice, so a caller's lambda may capture locals by
// reference. The chips are made without a parent and get `row` as theirs when they join its
// layout.
QWidget *FormSection::chipRow(const QString &namePrefix, const QStringList &choices,
                              const std::function<QAbstractButton *(const QString &)> &make)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kChipGap);
    for (const QString &choice : choices) {
        QAbstractButton *chip = make(choice);
        chip->setObjectName(namePrefix + choice);
        layout->addWidget(chip);
    }
    layout->addStretch(1);
    return row;
}

QWidget *FormSection::filterChips(const QString &namePrefix, const QStringList &choices,
                                  std::function<bool(const QString &)> selected,
                                  std::function<void(const QString &)> toggle, int gap)
{
    QWidget *row = chipRow(namePrefix, choices, [this, &selected, &toggle](const QString &choice) {
        auto *chip = new FilterChip(choice);
        chip->setChecked(selected(choice));
        // This handler and the binding below outlive the call, so they copy `toggle` and
        // `selected` instead of keeping the outer lambda's references.
        connect(chip, &QAbstractButton::clicked, this, [this, toggle, choice] {
            toggle(choice);
            notifyEdited();
        });
        m_bindings.append({[chip, selected, choice] {
            // The blocker keeps toggled() from going out for a change the user did not make. If
            // `toggle` left the choice unselected, this is also what unchecks the clicked chip
            // again.
            const QSignalBlocker blocker(chip);
            chip->setChecked(selected(choice));
        }});
        return chip;
    });
    addRow(row, gap);
    return row;
}

QWidget *FormSection::choiceChips(const QString &namePrefix, const QStringList &choices,
                                  std::function<QString()> value, std::function<void(const QString &)> choose, int gap)
{
    auto *group = new RadioGroup(this);
    QWidget *row = chipRow(namePrefix, choices, [this, group, &choose](const QString &choice) {
        auto *chip = new ChoiceChip(choice);
        group->addButton(chip, choice);
        // Listening to each chip's click, not to a change of the group, lets a click on the chosen
        // chip reach `choose` as well.
        connect(chip, &QAbstractButton::clicked, this, [this, choose, choice] {
            choose(choice);
            notifyEdited();
        });
        return chip;
    });
    group->setValue(value());
    m_bindings.append({[group, value = std::move(value)] {
        if (const QString chosen = value(); group->value() != chosen)
            group->setValue(chosen);
    }});
    addRow(row, gap);
    return row;
}

// Handlers call this after their write, so a slot on edited() reads the new value. Because it is
// silent during refresh(), a page can call refresh() from that slot without starting a loop.
void FormSection::notifyEdited()
{
    if (!m_refreshing)
        Q_EMIT edited();
}

// `value` is kept as a pointer and read again on each refresh, so it must point at a member that
// stays where it is. textChanged also fires for a text set by refresh(); that only writes the same
// text back, and is not what reports an edit.
LabeledTextField *FormSection::text(const QString &name, const QString &label, QString *value,
                                    TextFieldOptions options, int gap)
{
    // An action chosen by the caller is kept, and a field of several lines is left as given.
    if (options.maxLines == 1 && !options.textInputAction)
        options.textInputAction = TextInputAction::Next;
    auto *controller = new TextController(this);
    controller->setText(*value);
    auto *field = new LabeledTextField(label, controller, options, this);
    field->setObjectName(name);
    // The controller holds the text, whoever changed it; a user's edit also
    // tells the page.
    connect(controller, &TextController::textChanged, this, [value](const QString &text) { *value = text; });
    connect(field, &LabeledTextField::changed, this, [this] { notifyEdited(); });
    m_bindings.append({[controller, value] {
        if (controller->text() != *value)
            controller->setText(*value);
    }});
    addRow(field, gap);
    // Read by a checkGroup(), radioRow() or radioGroup() added later: after a field labelled
    // "Pets", the group is named "Pets" until another question replaces it.
    m_question = label;
    return field;
}

OutlineDropdownField *FormSection::dropdown(const QString &name, const QString &label, QString *value,
                                            std::function<ChoiceList()> choices, std::function<void()> picked)
{
    auto *field = new OutlineDropdownField(label, choices(), *value, this);
    field->setObjectName(name);
    // The order matters: `picked` finds the new choice written and can adjust other members before
    // edited() goes out.
    connect(field, &OutlineDropdownField::changed, this, [this, value, picked](const QString &chosen) {
        *value = chosen;
        if (picked)
            picked();
        notifyEdited();
    });
    // New items are handed over together with the value. With the same items only a differing
    // value is set, and when both agree the field is not touched.
    m_bindings.append({[field, value, choices = std::move(choices)] {
        const ChoiceList shown = choices();
        if (shown != field->items())
            field->setItems(shown, *value);
        else if (field->value() != *value)
            field->setValue(*value);
    }});
    addRow(field, kFieldGap);
    return field;
}

CheckboxListTile *FormSection::checkbox(const QString &name, const QString &title, const QString &subtitle,
                                        std::function<bool()> checked, std::function<void(bool)> set)
{
    auto *tile = subtitle.isEmpty() ? new CheckboxListTile(title, this) : new CheckboxListTile(title, subtitle, this);
    tile->setObjectName(name);
    tile->setChecked(checked());
    connect(tile, &CheckboxListTile::clicked, this, [this, set](bool on) {
        set(on);
        notifyEdited();
    });
    // `set` may have applied a rule that refused or changed the tick, so the tile is compared with
    // the form's state and not assumed to show it.
    m_bindings.append({[tile, checked = std::move(checked)] {
        if (tile->isChecked() != checked())
            tile->setChecked(checked());
    }});
    // Tiles carry their own padding; consecutive ones stand close.
    addRow(tile, kTileGap);
    return tile;
}

QWidget *FormSection::checkGroup(const QString &name, const QStringList &options,
                                 std::function<bool(const QString &)> checked,
                                 std::function<void(const QString &, bool)> set)
{
    auto *group = new QWidget(this);
    group->setObjectName(name);
    // Longer lists stand in two columns, read row by row, so that a page of
    // several lists stays short.
    const int columns = options.size() >= 4 ? 2 : 1;
    auto *layout = new QGridLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int c = 0; c < columns; ++c)
        layout->setColumnStretch(c, 1);
    // `set` and `checked` are copied into each tile's closures, never moved, since the next turn
    // of the loop needs them again.
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString option = options.at(i);
        auto *tile = new CheckboxListTile(option, group);
        tile->setObjectName(u"%1-%2"_s.arg(name).arg(i));
        tile->setDense(true);
        tile->setChecked(checked(option));
        connect(tile, &CheckboxListTile::clicked, this, [this, set, option](bool on) {
            set(option, on);
            notifyEdited();
        });
        m_bindings.append({[tile, checked, option] {
            if (tile->isChecked() != checked(option))
                tile->setChecked(checked(option));
        }});
        // With five options there are two columns: index 3 lands in row 1, column 1, and index 4
        // in row 2, column 0. With three options there is one column and the index is the row.
        layout->addWidget(tile, int(i) / columns, int(i) % columns);
    }
    AppAccessibility::makeGroup(group, m_question);
    addRow(group, kTileGap);
    return group;
}

QWidget *FormSection::radioRow(const QString &name, const QStringList &options, QString *value)
{
    return addRadios(name, options, value, Qt::Horizontal);
}

QWidget *FormSection::radioGroup(const QString &name, const QStringList &options, QString *value)
{
    return addRadios(name, options, value, Qt::Vertical);
}

// Both orientations share the same binding and differ only in the layout, the tiles' width and the
// closing stretch.
QWidget *FormSection::addRadios(const QString &name, const QStringList &options, QString *value,
                                Qt::Orientation orientation)
{
    auto *row = new QWidget(this);
    row->setObjectName(name);
    QBoxLayout *layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(row))
                                                       : static_cast<QBoxLayout *>(new QVBoxLayout(row));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A child of the row, so the group goes when its buttons do.
    auto *group = new RadioGroup(row);
    for (qsizetype i = 0; i < options.size(); ++i) {
        auto *tile = new RadioListTile(options.at(i), row);
        tile->setObjectName(u"%1-%2"_s.arg(name).arg(i));
        tile->setDense(true);
        // Fixed widths and the stretch at the end keep the tiles together at the start of the row
        // instead of spreading them over its width.
        if (orientation == Qt::Horizontal)
            tile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        group->addButton(tile, options.at(i));
        layout->addWidget(tile);
    }
    if (orientation == Qt::Horizontal)
        layout->addStretch(1);
    // Set before the signal is connected, so the opening value cannot come back as an edit.
    group->setValue(*value);
    connect(group, &RadioGroup::changed, this, [this, value](const QString &chosen) {
        *value = chosen;
        notifyEdited();
    });
    m_bindings.append({[group, value] {
        if (group->value() != *value)
            group->setValue(*value);
    }});
    AppAccessibility::makeGroup(row, m_question);
    addRow(row, kTileGap);
    return row;
}

QLabel *FormSection::line(const QString &name, const QString &fixed, const TextStyle &style, QRgb color, int gap)
{
    QLabel *label = AppText::label(fixed, style, color, this);
    label->setObjectName(name);
    addRow(label, gap);
    m_question = fixed;
    return label;
}

QLabel *FormSection::line(const QString &name, std::function<QString()> text, const TextStyle &style, QRgb color,
                          int gap)
{
    const QString question = m_question;
    // text() calls the parameter, not the member function. Its QString selects the overload for
    // fixed words, which stores them in m_question; hence the copy taken above.
    QLabel *label = line(name, text(), style, color, gap);
    // A text that follows the answers (a preview) asks nothing.
    m_question = question;
    // Must follow line(): the gap has to be in m_gaps before it can collapse.
    setRowVisible(label, !label->text().isEmpty());
    m_bindings.append({[this, label, text = std::move(text)] {
        const QString now = text();
        if (label->text() != now)
            label->setText(now);
        setRowVisible(label, !now.isEmpty());
    }});
    return label;
}

// Call this once the widget has been added, otherwise its gap stays open until the next refresh().
// When two rules govern one widget, the one added last decides, as its binding runs last.
void FormSection::showWhen(QWidget *widget, std::function<bool()> visible)
{
    setRowVisible(widget, visible());
    m_bindings.append({[this, widget, visible = std::move(visible)] { setRowVisible(widget, visible()); }});
}

// `update` must hold a callable, and is not run until the next refresh(). It sees the controls
// added before it already refreshed.
void FormSection::onRefresh(std::function<void()> update)
{
    m_bindings.append({std::move(update)});
}

// A binding must not add controls or call refresh() itself: the first would change the list being
// walked, the second would start the walk again from within.
void FormSection::refresh()
{
    // Setting a control from here is not the user's edit.
    m_refreshing = true;
    for (const Binding &binding : std::as_const(m_bindings))
        binding.refresh();
    m_refreshing = false;
}
