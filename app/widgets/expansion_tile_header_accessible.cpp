/*
 * Reports a tile header to assistive technology as a button. Its expanded, collapsed and pressed
 * flags are read from the header on each query, so no state is stored here, and a press asked for
 * by name goes through the header's click().
 */
#include "expansion_tile_header_accessible.h"

#include "expansion_tile_header.h"

ExpansionTileHeaderAccessible::ExpansionTileHeaderAccessible(ExpansionTileHeader *header)
    : QAccessibleWidget(header, QAccessible::Button)
{
}

ExpansionTileHeader *ExpansionTileHeaderAccessible::header() const
{
    return static_cast<ExpansionTileHeader *>(widget());
}

QAccessible::State ExpansionTileHeaderAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const bool open = header()->isOpen();
    state.expandable = true;
    state.expanded = open;
    state.collapsed = !open;
    state.pressed = header()->isDown();
    return state;
}

QStringList ExpansionTileHeaderAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void ExpansionTileHeaderAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction()) {
        // A press on a disabled header ends here and is not passed on.
        if (widget()->isEnabled())
            header()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}
