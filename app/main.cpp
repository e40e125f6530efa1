#include "main.h"

#include <QLabel>

using namespace Qt::StringLiterals;

QWidget *polanica_app_create_root(int argc, const char *const *args, const char *assetsDir)
{
    Q_UNUSED(argc);
    Q_UNUSED(args);
    Q_UNUSED(assetsDir);
    // Placeholder root view until the application shell lands.
    auto *label = new QLabel(u"ポラニカアプリ"_s);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
