#pragma once

#include <QtGlobal>

// Marks what the shared `app` library exports: its entry, and the widgets and
// pages that tests and the host reach from outside.
#if defined(POLANICA_APP_LIBRARY)
#define POLANICA_APP_EXPORT Q_DECL_EXPORT
#else
#define POLANICA_APP_EXPORT Q_DECL_IMPORT
#endif
