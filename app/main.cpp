#include "main.h"

#include "desktop/widget_file_dialog_service.h"
#include "polanica_app.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

QWidget *polanica_app_create_root(int argc, const char *const *args, const char *assetsDir, QWidget *parent)
{
    // The arguments are passed on by the host and not used.
    Q_UNUSED(argc);
    Q_UNUSED(args);
    // Names the per-user folder of the preferences database (Soramine/Polanica
    // in the platform's application data folder); set before any store opens.
    QCoreApplication::setOrganizationName(u"Soramine"_s);
    QCoreApplication::setApplicationName(u"Polanica"_s);
    WidgetFileDialogService::install();
    return new PolanicaApp(QString::fromUtf8(assetsDir ? assetsDir : ""), parent);
}
