/*
 * Supplies Qt with accessible interfaces for the widget kit and sets the names a screen reader
 * speaks. installFactory registers createInterface, which Qt then calls whenever an object's
 * interface is first requested. makeGroup and createInterface work together through a dynamic
 * property: the first sets it on a container, the second reads it to pick the grouping role.
 * nameSharedLabelsByCard needs neither of them; it rewrites the accessible names of widgets
 * already on a page.
 */
#include "app_accessibility.h"

#include "card.h"
#include "chip_button.h"
#include "choice_chip.h"
#include "dropdown_box.h"
#include "dropdown_list_accessible.h"
#include "expansion_tile_header.h"
#include "expansion_tile_header_accessible.h"
#include "radio_list_tile.h"
#include "saved_answers_table.h"
#include "saved_answers_table_accessible.h"
#include "scroll_area_accessible.h"
#include "section_card.h"
#include "status_line.h"
#include "toggle_button_accessible.h"
#include "toggle_tile.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

// Marks the plain containers that makeGroup made groups.
constexpr char kGroupProperty[] = "polanicaAccessibleGroup";

// Qt asks with each class name of the object in turn, most derived first, so
// a subclass with an interface of Qt's own (item views, text edits) keeps it.
QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    if (className == u"QScrollArea"_s || className == u"QAbstractScrollArea"_s) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(object))
            return new ScrollAreaAccessible(area);
    } else if (className == u"ToggleTile"_s) {
        if (auto *tile = qobject_cast<ToggleTile *>(object)) {
            // A RadioListTile gets here under its base class name, so the cast, not className,
            // tells a radio button from a check box.
            const bool radio = qobject_cast<RadioListTile *>(object) != nullptr;
            return new ToggleButtonAccessible(tile, radio ? QAccessible::RadioButton : QAccessible::CheckBox);
        }
    } else if (className == u"ChipButton"_s) {
        if (auto *chip = qobject_cast<ChipButton *>(object)) {
            const bool radio = qobject_cast<ChoiceChip *>(object) != nullptr;
            return new ToggleButtonAccessible(chip, radio ? QAccessible::RadioButton : QAccessible::CheckBox);
        }
    } else if (className == u"QWidget"_s) {
        // QWidget is the base of every widget, so any that got no interface under a more derived
        // name ends here; without the property test plain containers would all become groups.
        if (auto *widget = qobject_cast<QWidget *>(object); widget && widget->property(kGroupProperty).toBool())
            return new QAccessibleWidget(widget, QAccessible::Grouping);
    } else if (className == u"SectionCard"_s) {
        // A group named by its title: its fields are heard under it.
        if (auto *card = qobject_cast<SectionCard *>(object))
            return new QAccessibleWidget(card, QAccessible::Grouping, card->title());
    } else if (className == u"Card"_s) {
        // Every other card is a group too, named by whoever made it.
        if (auto *card = qobject_cast<Card *>(object))
            return new QAccessibleWidget(card, QAccessible::Grouping);
    } else if (className == u"QListView"_s) {
        // The menu of a drop-down list, whose entries are chosen by action.
        auto *view = qobject_cast<QListView *>(object);
        // Climbs from the view to an enclosing DropdownBox and compares its view(), so that
        // another list view that merely sits inside such a box is not taken for its menu.
        for (QWidget *w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget()) {
            if (auto *box = qobject_cast<DropdownBox *>(w); box && box->view() == view)
                return new DropdownListAccessible(view);
        }
    } else if (className == u"SavedAnswersTable"_s) {
        if (auto *table = qobject_cast<SavedAnswersTable *>(object))
            return new SavedAnswersTableAccessible(table);
    } else if (className == u"StatusLine"_s) {
        if (auto *line = qobject_cast<StatusLine *>(object))
            return new QAccessibleWidget(line, QAccessible::StaticText);
    } else if (className == u"ExpansionTileHeader"_s) {
        if (auto *header = qobject_cast<ExpansionTileHeader *>(object))
            return new ExpansionTileHeaderAccessible(header);
    }
    // Null, also the result of a failed cast, declines this class name: Qt then tries the other
    // factories and after them the next base class.
    return nullptr;
}

} // namespace

namespace AppAccessibility {

void installFactory()
{
    // The static's initialiser runs on the first call only, so createInterface is registered once
    // however many widgets ask for it.
    static const bool installed = [] {
        QAccessible::installFactory(createInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void makeGroup(QWidget *container, const QString &question)
{
    if (question.isEmpty())
        return;
    // Read when the interface is made, and Qt keeps that interface afterwards, so the mark has to
    // be set before anything asks for it.
    container->setProperty(kGroupProperty, true);
    container->setAccessibleName(question);
}

void nameSharedLabelsByCard(QWidget *page)
{
    const auto named = [](QWidget *widget) {
        return qobject_cast<QLineEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)
               || qobject_cast<QComboBox *>(widget) || qobject_cast<ToggleTile *>(widget);
    };
    // All names are gathered before the first is changed, so a renamed widget cannot alter which
    // others count as sharing.
    QHash<QString, QList<QWidget *>> byName;
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        if (named(widget) && !widget->accessibleName().isEmpty())
            byName[widget->accessibleName()].append(widget);
    }
    for (const QList<QWidget *> &sharing : std::as_const(byName)) {
        if (sharing.size() < 2)
            continue;
        for (QWidget *widget : sharing) {
            // The nearest SectionCard gives the title; a widget with none between it and the page
            // keeps its name.
            for (QWidget *up = widget->parentWidget(); up && up != page; up = up->parentWidget()) {
                if (auto *card = qobject_cast<SectionCard *>(up)) {
                    widget->setAccessibleName(card->title() + u"："_s + widget->accessibleName());
                    break;
                }
            }
        }
    }
}

} // namespace AppAccessibility
