#pragma once

#include <QtGlobal>

#if defined(POLANICA_APP_LIBRARY)
#define POLANICA_APP_EXPORT Q_DECL_EXPORT
#else
#define POLANICA_APP_EXPORT Q_DECL_IMPORT
#endif

// Entry of the application library: runs the application in its own window
// until it is closed and returns the exit code.
extern "C" POLANICA_APP_EXPORT int polanica_app_main(int argc, char **argv);
