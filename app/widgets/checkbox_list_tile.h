#pragma once

#include "app_export.h"
#include "toggle_tile.h"

// A row with a check box at its start: 18 px, radius 2, a 2 px onSurfaceVariant
// border; filled primary with an onPrimary check mark when checked.
class POLANICA_APP_EXPORT CheckboxListTile final : public ToggleTile
{
    Q_OBJECT

public:
    explicit CheckboxListTile(const QString &title, QWidget *parent = nullptr);
    CheckboxListTile(const QString &title, const QString &subtitle, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(CheckboxListTile)

protected:
    void paintControl(QPainter &painter, const QRectF &area) const override;
};
