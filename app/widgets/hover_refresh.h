#pragma once

#include "app_export.h"

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// Qt tracks the widget under the mouse only when the mouse moves: a page that
// scrolls under a resting pointer, or a popup that closes over another field,
// would leave a hover look on a widget the pointer has left. This asks Qt to
// look again, as if the pointer had just moved where it rests.
namespace HoverRefresh {

// Refreshes the hover state in the window of `widget` once the events posted
// so far have run; several calls before then refresh once.
POLANICA_APP_EXPORT void schedule(QWidget *widget);

} // namespace HoverRefresh
