#pragma once

#include "app_export.h"
#include "toggle_tile.h"

// A row with a radio button at its start: a 20 px ring in onSurfaceVariant;
// ring and dot in primary when selected. Selection among several rows is kept
// by a RadioGroup.
class POLANICA_APP_EXPORT RadioListTile final : public ToggleTile
{
    Q_OBJECT

public:
    explicit RadioListTile(const QString &title, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(RadioListTile)

protected:
    void paintControl(QPainter &painter, const QRectF &area) const override;
};
