#pragma once

#include <QAccessibleWidget>

class ExpansionTileHeader;

// What assistive technology reads of an expansion tile's header: a button
// that is expandable and either expanded or collapsed; pressing it opens or
// closes the tile as a click does.
class ExpansionTileHeaderAccessible final : public QAccessibleWidget
{
public:
    explicit ExpansionTileHeaderAccessible(ExpansionTileHeader *header);

    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    ExpansionTileHeader *header() const;
};
