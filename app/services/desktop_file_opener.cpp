/*
 * Turns a local path into a file URL for QDesktopServices.
 */
#include "desktop_file_opener.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopFileOpener::openFile(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
