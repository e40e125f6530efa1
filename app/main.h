#pragma once

#include "app_export.h"

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// Entry of the application library, resolved by the host program at run time.
//
// Called once on the GUI thread after the host has created its QApplication.
// `args` are the command-line arguments after the program path, UTF-8 encoded
// (passed on, not used); `assetsDir` is the UTF-8 path of the asset folder
// beside the library; `parent` is the host's window (or nullptr). Returns the
// root view (PolanicaApp) made as a child of `parent`, so that its widgets are
// styled once, in place; the host lays it out in its window and owns it from
// then on. Returns nullptr when the application cannot start.
extern "C" POLANICA_APP_EXPORT QWidget *polanica_app_create_root(int argc, const char *const *args,
                                                                 const char *assetsDir, QWidget *parent);

// Name of the entry symbol, for the host's run-time lookup.
#define POLANICA_APP_ENTRY_SYMBOL "polanica_app_create_root"
