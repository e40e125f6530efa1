#pragma once

#include "app_export.h"

#include <QList>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// The order in which Tab visits the controls of a window or a dialog: the
// order they stand on screen, read as a page of Japanese or English is read,
// row by row from the top and each row from its start edge. Controls side by
// side (a row of buttons, the columns of a table row, two columns of options)
// make a row. Made afresh from the widgets as they stand, so controls added
// later (a rebuilt step, a table's row buttons) take their place on screen,
// not the end of Qt's focus chain. Positions are those inside scrolling
// content, so scrolling never changes the order.
namespace TabOrder {

// Whether Tab stops at `widget`: shown, enabled, taking the focus by Tab and
// handing it to no proxy.
POLANICA_APP_EXPORT bool isStop(const QWidget *widget);

// The stops under `root`, in order on screen.
POLANICA_APP_EXPORT QList<QWidget *> stops(const QWidget *root);

// The stop after `from` (before it when `forward` is false) under `root`,
// going round at the end. `from` need not be a stop: from a container (the
// page, its scroll area) Tab goes to the first stop inside it, Shift+Tab to
// the last one before it. Nullptr when `root` holds no stop.
POLANICA_APP_EXPORT QWidget *next(const QWidget *root, const QWidget *from, bool forward);

} // namespace TabOrder
