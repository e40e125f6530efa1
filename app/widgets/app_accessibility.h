#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// The accessible interfaces of the widget kit that replace Qt's own: scroll
// areas, toggle tiles and chips, and expansion tile headers.
namespace AppAccessibility {

// Installs the factory that makes them. Needs the QApplication, whose own
// factory it must come after; later calls do nothing. Interfaces are made on
// first request, so the widgets that need one install it when created.
void installFactory();

// Gives every field and option of `page` whose name another one there shares
// its card's title before it ("建物全体の希望：その他・補足"), so that a screen
// reader tells them apart. Run once the page is built.
void nameSharedLabelsByCard(QWidget *page);

// Makes `container` of options an accessible group named `question`, so
// that its options are heard under what they answer. Nothing when empty.
void makeGroup(QWidget *container, const QString &question);

} // namespace AppAccessibility
