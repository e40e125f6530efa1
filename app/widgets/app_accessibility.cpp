#include "app_accessibility.h"

#include "chip_button.h"
#include "choice_chip.h"
#include "expansion_tile_header.h"
#include "expansion_tile_header_accessible.h"
#include "radio_list_tile.h"
#include "scroll_area_accessible.h"
#include "toggle_button_accessible.h"
#include "toggle_tile.h"

#include <QAbstractScrollArea>
#include <QAccessible>

using namespace Qt::StringLiterals;

namespace {

// Qt asks with each class name of the object in turn, most derived first, so
// a subclass with an interface of Qt's own (item views, text edits) keeps it.
QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    if (className == u"QScrollArea"_s || className == u"QAbstractScrollArea"_s) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(object))
            return new ScrollAreaAccessible(area);
    } else if (className == u"ToggleTile"_s) {
        if (auto *tile = qobject_cast<ToggleTile *>(object)) {
            const bool radio = qobject_cast<RadioListTile *>(object) != nullptr;
            return new ToggleButtonAccessible(tile, radio ? QAccessible::RadioButton : QAccessible::CheckBox);
        }
    } else if (className == u"ChipButton"_s) {
        if (auto *chip = qobject_cast<ChipButton *>(object)) {
            const bool radio = qobject_cast<ChoiceChip *>(object) != nullptr;
            return new ToggleButtonAccessible(chip, radio ? QAccessible::RadioButton : QAccessible::CheckBox);
        }
    } else if (className == u"ExpansionTileHeader"_s) {
        if (auto *header = qobject_cast<ExpansionTileHeader *>(object))
            return new ExpansionTileHeaderAccessible(header);
    }
    return nullptr;
}

} // namespace

namespace AppAccessibility {

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(createInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace AppAccessibility
