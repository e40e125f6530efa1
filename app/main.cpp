#include "main.h"

#include "polanica_app.h"

QWidget *polanica_app_create_root(int argc, const char *const *args, const char *assetsDir)
{
    // The arguments are passed on by the host and not used.
    Q_UNUSED(argc);
    Q_UNUSED(args);
    return new PolanicaApp(QString::fromUtf8(assetsDir ? assetsDir : ""));
}
