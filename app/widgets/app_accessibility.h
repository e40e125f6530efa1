#pragma once

// The accessible interfaces of the widget kit that replace Qt's own: scroll
// areas, toggle tiles and chips, and expansion tile headers.
namespace AppAccessibility {

// Installs the factory that makes them. Needs the QApplication, whose own
// factory it must come after; later calls do nothing. Interfaces are made on
// first request, so the widgets that need one install it when created.
void installFactory();

} // namespace AppAccessibility
